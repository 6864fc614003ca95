/*
 * Reads a token sequence it does not own, which must outlive the cursor. Tests whose names begin
 * with Is only look, Accept consumes on a match, and Expect and Parse record an error when they
 * fail. Expressions descend from ParseOr through ParseSum and ParseUnary to ParsePrimary, which
 * returns to ParseOr for parentheses, so '|' binds loosest. Arithmetic is on 32-bit unsigned
 * values.
 */
#include "TokenCursor.h"

#include "TextUtil.h"

#include <cassert>

namespace rescomp {

namespace {

    // Parentheses nest at most this deep, so a hostile script cannot exhaust the stack.
    constexpr int kMaxExpressionDepth = 64;

    std::string Describe(const Token* token)
    {
        if (token == nullptr)
            return "end of input";
        switch (token->kind) {
        case TokenKind::Identifier:
            return "'" + token->text + "'";
        case TokenKind::Number:
            return "number " + std::to_string(token->value);
        case TokenKind::String:
            return "string \"" + token->text + "\"";
        case TokenKind::Punct:
            return "'" + token->text + "'";
        }
        return {};
    }

} // namespace

TokenCursor::TokenCursor(std::span<const Token> tokens, SourceLocation endOfInput)
    : m_tokens(tokens)
    , m_endOfInput(std::move(endOfInput))
{
}

// The pointer leads into the token sequence, so it stays valid when the cursor moves on. Past the
// end it is null.
const Token* TokenCursor::Peek(size_t ahead) const
{
    return m_position + ahead < m_tokens.size() ? &m_tokens[m_position + ahead] : nullptr;
}

// The caller must know that a token is left; the assert is gone in builds that define NDEBUG.
const Token& TokenCursor::Next()
{
    assert(!AtEnd());
    return m_tokens[m_position++];
}

// At the end of input the last token's location is used, and m_endOfInput serves only when there
// were no tokens at all.
const SourceLocation& TokenCursor::Where() const
{
    if (!AtEnd())
        return m_tokens[m_position].where;
    return m_tokens.empty() ? m_endOfInput : m_tokens.back().where;
}

// Only an unquoted name matches, so the string "END" does not close a block.
bool TokenCursor::IsKeyword(std::string_view keyword, size_t ahead) const
{
    const Token* token = Peek(ahead);
    return token != nullptr && token->kind == TokenKind::Identifier && EqualsIgnoreCase(token->text, keyword);
}

bool TokenCursor::AcceptKeyword(std::string_view keyword)
{
    if (!IsKeyword(keyword))
        return false;
    ++m_position;
    return true;
}

bool TokenCursor::IsPunct(char c, size_t ahead) const
{
    const Token* token = Peek(ahead);
    return token != nullptr && token->kind == TokenKind::Punct && token->text[0] == c;
}

bool TokenCursor::AcceptPunct(char c)
{
    if (!IsPunct(c))
        return false;
    ++m_position;
    return true;
}

bool TokenCursor::ExpectComma()
{
    if (AcceptPunct(','))
        return true;
    return Fail("expected ',' but found " + Describe(Peek()));
}

bool TokenCursor::IsString() const
{
    const Token* token = Peek();
    return token != nullptr && token->kind == TokenKind::String;
}

// The two styles are not paired: a block opened with BEGIN may be closed with '}'.
bool TokenCursor::ExpectBegin()
{
    if (AcceptKeyword("BEGIN") || AcceptPunct('{'))
        return true;
    return Fail("expected BEGIN but found " + Describe(Peek()));
}

bool TokenCursor::AcceptEnd()
{
    return AcceptKeyword("END") || AcceptPunct('}');
}

// Says only that an expression may begin here. A name passes, though ParsePrimary may still reject
// it.
bool TokenCursor::IsExpressionStart() const
{
    const Token* token = Peek();
    if (token == nullptr)
        return false;
    if (token->kind == TokenKind::Number || token->kind == TokenKind::Identifier)
        return true;
    return token->kind == TokenKind::Punct && std::string_view("(~-+!").find(token->text[0]) != std::string_view::npos;
}

bool TokenCursor::ParseExpression(NumericValue& out)
{
    return ParseOr(0, out);
}

// Starts from the given bits instead of 0, so a script can remove defaults with NOT as well as add
// bits.
bool TokenCursor::ParseStyle(uint32_t initial, uint32_t& out)
{
    NumericValue value;
    if (!ParseOr(initial, value))
        return false;
    out = value.value;
    return true;
}

bool TokenCursor::ParseWord(uint16_t& out, std::string_view what)
{
    const SourceLocation where = Where();
    NumericValue value;
    if (!ParseExpression(value))
        return false;
    // Read as signed so that negative words pass: -1 is held as 0xFFFFFFFF, lies within the range
    // and is stored as 0xFFFF. 65536 is refused.
    const auto asSigned = static_cast<int32_t>(value.value);
    if (asSigned < -32768 || asSigned > 65535)
        return FailAt(where, std::string(what) + " " + std::to_string(asSigned) + " does not fit 16 bits");
    out = static_cast<uint16_t>(value.value);
    return true;
}

bool TokenCursor::ParseDword(uint32_t& out)
{
    NumericValue value;
    if (!ParseExpression(value))
        return false;
    out = value.value;
    return true;
}

bool TokenCursor::ParseString(std::string& out, std::string_view what)
{
    if (!IsString())
        return Fail("expected " + std::string(what) + " in quotes but found " + Describe(Peek()));
    out = Next().text;
    return true;
}

bool TokenCursor::Fail(std::string message)
{
    return FailAt(Where(), std::move(message));
}

bool TokenCursor::FailAt(const SourceLocation& where, std::string message)
{
    // The first error is kept, so a caller that fails again on the way out cannot hide the cause.
    if (!m_error)
        m_error = Diagnostic { where, std::move(message) };
    return false;
}

// Combines terms from left to right. With initial 0x30, "NOT 0x10 | 0x4" first clears to 0x20 and
// then gives 0x24.
bool TokenCursor::ParseOr(uint32_t initial, NumericValue& out)
{
    out = NumericValue { initial, false };
    do {
        // NOT covers the whole sum up to the next '|', and it is recognised only at the start of a
        // term.
        const bool clear = AcceptKeyword("NOT");
        NumericValue term;
        if (!ParseSum(term))
            return false;
        out.value = clear ? (out.value & ~term.value) : (out.value | term.value);
        // One L suffix makes the whole expression long.
        out.isLong = out.isLong || term.isLong;
    } while (AcceptPunct('|'));
    return true;
}

bool TokenCursor::ParseSum(NumericValue& out)
{
    if (!ParseUnary(out))
        return false;
    // The loop groups from the left, so 10 - 3 - 2 is 5. Results wrap at 32 bits.
    while (IsPunct('+') || IsPunct('-')) {
        const bool add = Next().text[0] == '+';
        NumericValue term;
        if (!ParseUnary(term))
            return false;
        out.value = add ? out.value + term.value : out.value - term.value;
        out.isLong = out.isLong || term.isLong;
    }
    return true;
}

bool TokenCursor::ParseUnary(NumericValue& out)
{
    if (IsPunct('~') || IsPunct('-') || IsPunct('+') || IsPunct('!')) {
        const char op = Next().text[0];
        // Prefix operators recurse just as parentheses do, so both count against the same limit.
        if (++m_depth > kMaxExpressionDepth)
            return Fail("expression nested too deeply");
        const bool ok = ParseUnary(out);
        --m_depth;
        if (!ok)
            return false;
        if (op == '~')
            out.value = ~out.value;
        else if (op == '-')
            out.value = 0u - out.value;
        else if (op == '!')
            out.value = out.value == 0 ? 1 : 0;
        return true;
    }
    return ParsePrimary(out);
}

bool TokenCursor::ParsePrimary(NumericValue& out)
{
    const Token* token = Peek();
    if (token == nullptr)
        return Fail("expected a number but found end of input");
    if (token->kind == TokenKind::Number) {
        out = NumericValue { token->value, token->isLong };
        ++m_position;
        return true;
    }
    // With this flag set, a name counts as 0 without an L suffix; otherwise it is an error.
    if (token->kind == TokenKind::Identifier && m_unknownNamesAreZero) {
        out = NumericValue {};
        ++m_position;
        return true;
    }
    if (token->kind == TokenKind::Identifier)
        return Fail("unknown name '" + token->text + "' in an expression");
    if (AcceptPunct('(')) {
        if (++m_depth > kMaxExpressionDepth)
            return Fail("expression nested too deeply");
        // Parentheses start from 0, not from the outer bits, so "(NOT 0x10)" is 0 and clears
        // nothing outside.
        const bool ok = ParseOr(0, out);
        --m_depth;
        if (!ok)
            return false;
        if (!AcceptPunct(')'))
            return Fail("expected ')' but found " + Describe(Peek()));
        return true;
    }
    return Fail("expected a number but found " + Describe(token));
}

} // namespace rescomp
