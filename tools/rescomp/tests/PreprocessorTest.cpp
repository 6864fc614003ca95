/*
 * Tests macros, conditionals, includes and comments through whole compilations, since their effect
 * shows in the resources that come out. Most scripts put the result in an RCDATA statement, which
 * stores plain numbers as words and numbers with an L suffix as dwords. Tests with includes write
 * real files to a scratch directory and pass a script path inside it, from which quoted names are
 * found.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rescomp::test::Bytes;
using rescomp::test::Compile;
using rescomp::test::CompileError;
using rescomp::test::DataOfFirstNumbered;
using rescomp::test::ScratchDir;

// The 32-bit value of an expression, compiled as an RCDATA dword.
uint32_t Evaluate(const std::string& expression)
{
    // The 0L makes the result long, so RCDATA writes all 32 bits instead of a word. The
    // parentheses keep the tested expression separate from that first term.
    const Bytes data = DataOfFirstNumbered(Compile("1 RCDATA BEGIN 0L | (" + expression + ") END"));
    // Checked before the bytes are read. ASSERT macros cannot be used in a function that returns a
    // value, so the failure is added by hand.
    if (data.size() != 4) {
        ADD_FAILURE() << expression;
        return 0;
    }
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

// An expression in the script language and the 32-bit value it must give.
struct ExpressionCase {
    const char* expression;
    uint32_t value;
};

class ExpressionTest : public ::testing::TestWithParam<ExpressionCase> { };

TEST_P(ExpressionTest, Value)
{
    EXPECT_EQ(Evaluate(GetParam().expression), GetParam().value) << GetParam().expression;
}

// Terms group from the left, so 10 - 2 - 3 is 5, and sums wrap at 32 bits, so 0xFFFFFFFF + 2 is 1.
// NOT clears bits of the value so far: 0xFF without 0x0F is 0xF0. The WS_, VK_ and ID names work
// without any include.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionTest,
    ::testing::Values(ExpressionCase { "1 + 2", 3 }, ExpressionCase { "10 - 2 - 3", 5 },
        ExpressionCase { "0x10 | 0x01", 0x11 }, ExpressionCase { "0X1f", 0x1F }, ExpressionCase { "-1", 0xFFFFFFFF },
        ExpressionCase { "~0x0F", 0xFFFFFFF0 }, ExpressionCase { "(2 + 3) - 1", 4 },
        ExpressionCase { "0xFF | NOT 0x0F", 0xF0 }, ExpressionCase { "WS_CHILD | WS_VISIBLE", 0x50000000 },
        ExpressionCase { "WS_OVERLAPPEDWINDOW", 0x00CF0000 }, ExpressionCase { "VK_F1", 0x70 },
        ExpressionCase { "IDCANCEL", 2 }, ExpressionCase { "0xFFFFFFFF + 2", 1 }, ExpressionCase { "5U", 5 }));

TEST(PreprocessorTest, DefinesReplaceNames)
{
    const Bytes res = Compile("#define IDD_MAIN 100 + 1\n#define TITLE \"Main\"\nIDD_MAIN RCDATA BEGIN TITLE END");
    // IDD_MAIN expands to 100 + 1, so a resource number may be an expression: 101 is 0x65. The
    // string gets no NUL in RCDATA, hence length 4.
    const Bytes expected
        = { 0xFF, 0x0A, 0x00, 0xFF, 0x65, 0x00, 0x30, 0x10, 0x04, 0x00, 0x00, 0x00, 'M', 'a', 'i', 'n' };
    EXPECT_EQ(res, expected);
}

TEST(PreprocessorTest, UndefinedNameIsAStringName)
{
    const Bytes res = Compile("about RCDATA BEGIN 1 END");
    // A name without a definition is kept as the resource's name, in capitals.
    const Bytes expected = { 0xFF, 0x0A, 0x00, 'A', 'B', 'O', 'U', 'T', 0, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00, 1, 0 };
    EXPECT_EQ(res, expected);
}

TEST(PreprocessorTest, ConditionalsChooseLines)
{
    // defined(BIG) - 1 and 2 - 2 are both 0, so resource 2 and the first resource 3 are left out.
    // The skipped text holds a lone quote, which must not cause an error there.
    const Bytes res = Compile(R"(
#define BIG
#ifdef BIG
1 RCDATA BEGIN 1 END
#else
1 RCDATA BEGIN 2 END
#endif
#ifndef BIG
2 RCDATA BEGIN 3 END
#elif defined(BIG) - 1
#endif
#if 0
   anything at all " here
#elif 2 - 2
3 RCDATA BEGIN 4 END
#elif !defined SMALL
3 RCDATA BEGIN 5 END
#endif
)");
    const Bytes expected = {
        0xFF, 0x0A, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00, 1, 0, //
        0xFF, 0x0A, 0x00, 0xFF, 0x03, 0x00, 0x30, 0x10, 0x02, 0x00, 0x00, 0x00, 5, 0, //
    };
    EXPECT_EQ(res, expected);
}

TEST(PreprocessorTest, HeadersGiveOnlyTheirDefines)
{
    ScratchDir dir;
    // The header mixes defines with C++ code, a macro with parameters and an unbalanced quote,
    // none of which may disturb the script. IDC_OK continues over a line end and gives 201, or
    // 0xC9.
    dir.Write("ids.h", R"(#pragma once
// ids shared with the code
#include <cstdint>
#include "more/other.h"
#define IDD_ABOUT 200 /* the about box */
#define IDC_OK \
(IDD_ABOUT + 1)
#define MAKE_ID(x) ((x) + 1)
constexpr int kNotForResources = 7;
inline int F() { return "\"unbalanced"[0]; }
)");
    // Its define reaches the script through ids.h, so includes inside a header are followed.
    dir.Write("more/other.h", "#define OTHER 7\n");
    const std::filesystem::path script = dir.Path() / "app.rc";
    const Bytes res
        = Compile("#include \"ids.h\"\n#include \"ids.h\"\nIDD_ABOUT RCDATA BEGIN IDC_OK, OTHER END", script);
    const Bytes expected = { 0xFF, 0x0A, 0x00, 0xFF, 0xC8, 0x00, 0x30, 0x10, 0x04, 0x00, 0x00, 0x00, 0xC9, 0, 7, 0 };
    EXPECT_EQ(res, expected);
}

TEST(PreprocessorTest, IncludeDirsAreSearched)
{
    ScratchDir dir;
    dir.Write("inc/shared.h", "#define SHARED 9\n");
    // shared.h is not beside the script, so only the include directory passed to Compile can
    // supply it.
    const std::filesystem::path script = dir.Path() / "src" / "app.rc";
    const Bytes res = Compile("#include <shared.h>\n1 RCDATA BEGIN SHARED END", script, { dir.Path() / "inc" });
    EXPECT_EQ(DataOfFirstNumbered(res), (Bytes { 9, 0 }));
}

TEST(PreprocessorTest, IncludedScriptsAddResources)
{
    ScratchDir dir;
    // Unlike a .h file, a .dlg file is read as script, so its statements become resources.
    dir.Write("dialogs.dlg", "7 RCDATA BEGIN 7 END\n");
    const Bytes res = Compile("#include \"dialogs.dlg\"\n", dir.Path() / "app.rc");
    EXPECT_EQ(DataOfFirstNumbered(res), (Bytes { 7, 0 }));
}

TEST(PreprocessorTest, CommentsAnywhere)
{
    // The first comment contains a line end, yet the statement continues after it.
    const Bytes res = Compile("1 /* a\n comment */ RCDATA // more\nBEGIN 1, /* x */ 2 END");
    EXPECT_EQ(DataOfFirstNumbered(res), (Bytes { 1, 0, 2, 0 }));
}

TEST(PreprocessorTest, ErrorsNameFileAndLine)
{
    ScratchDir dir;
    // The error must name the included file and the line within it, not the #include in app.rc.
    dir.Write("broken.dlg", "\n\n1 RCDATA BEGIN NOPE END\n");
    EXPECT_EQ(CompileError("#include \"broken.dlg\"", dir.Path() / "app.rc"),
        (dir.Path() / "broken.dlg").string() + ":3: unknown name 'NOPE' in an expression");
    EXPECT_EQ(CompileError("\n#include \"missing.h\""), "/virtual/test.rc:2: cannot find include file \"missing.h\"");
    EXPECT_EQ(CompileError("#ifdef A\n"), "/virtual/test.rc:1: #if without #endif");
    EXPECT_EQ(CompileError("\n#endif"), "/virtual/test.rc:2: #endif without #if");
    EXPECT_EQ(CompileError("#if 1\n#else\n#else\n#endif"), "/virtual/test.rc:3: #else after #else");
    // The line given is the one where the comment opens.
    EXPECT_EQ(CompileError("\n\n/* open\n"), "/virtual/test.rc:3: comment not closed before the end of the file");
    EXPECT_EQ(CompileError("#error stop here"), "/virtual/test.rc:1: #error stop here");
    EXPECT_EQ(CompileError("#frobnicate"), "/virtual/test.rc:1: unknown directive #frobnicate");
    EXPECT_EQ(CompileError("#define BAD 'x'\n1 RCDATA BEGIN BAD END"),
        "/virtual/test.rc:2: the value of BAD cannot be read: unexpected character '''");
}

TEST(PreprocessorTest, SelfReferenceStops)
{
    // LOOP is replaced once by LOOP + 1, and the inner LOOP is left alone, so the expression meets
    // a name without a value instead of expanding forever.
    EXPECT_EQ(CompileError("#define LOOP LOOP + 1\n1 RCDATA BEGIN LOOP END"),
        "/virtual/test.rc:2: unknown name 'LOOP' in an expression");
}

} // namespace
