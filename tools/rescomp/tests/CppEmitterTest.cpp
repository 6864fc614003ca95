/*
 * Checks the C++ source text that EmitResourceTable builds from a byte vector, by searching for
 * the fragments that matter.
 */
#include "CppEmitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CppEmitterTest, WritesBytesAndCount)
{
    const std::vector<uint8_t> bytes { 0xFF, 0x05, 0x00 };
    const std::string text = rescomp::EmitResourceTable(bytes);
    EXPECT_NE(text.find("const unsigned char qor_module_resources[] = {\n    0xFF, 0x05, 0x00,\n};"), std::string::npos)
        << text;
    EXPECT_NE(text.find("const unsigned long qor_module_resources_size = 3;"), std::string::npos) << text;
    EXPECT_NE(text.find("extern \"C\" __attribute__((visibility(\"default\")))"), std::string::npos);
}

TEST(CppEmitterTest, EmptyTableKeepsOneByteAndSizeZero)
{
    const std::string text = rescomp::EmitResourceTable({});
    // C++ has no zero-length arrays, so the array keeps a placeholder byte and only the size tells
    // that the table is empty.
    EXPECT_NE(text.find("qor_module_resources[] = {0\n};"), std::string::npos) << text;
    EXPECT_NE(text.find("qor_module_resources_size = 0;"), std::string::npos) << text;
}

TEST(CppEmitterTest, BreaksLinesEvery16Bytes)
{
    const std::vector<uint8_t> bytes(17, 0xAB);
    const std::string text = rescomp::EmitResourceTable(bytes);
    // With 17 bytes, sixteen fill the first line and the last stands alone on the second.
    EXPECT_NE(text.find("0xAB,\n    0xAB,\n};"), std::string::npos) << text;
}

} // namespace
