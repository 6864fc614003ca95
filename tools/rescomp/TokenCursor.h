#pragma once
// Walks the preprocessed tokens of a script for the parsers: keyword tests (case ignored), the
// constant expressions of the script language, and the first error with its location.
//
// Expressions: decimal and hex numbers, names already replaced by their #define values, unary
// ~ - + !, binary + - and |, parentheses, and NOT x, which clears the bits of x in the value built
// so far (so "WS_CHILD | NOT WS_VISIBLE" takes a bit away from a control's default style).

#include "Diagnostic.h"
#include "Token.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rescomp {

struct NumericValue {
    uint32_t value = 0;
    bool isLong = false; // some number in it had an L suffix
};

class TokenCursor {
public:
    TokenCursor(std::span<const Token> tokens, SourceLocation endOfInput);

    [[nodiscard]] bool AtEnd() const { return m_position >= m_tokens.size(); }
    // The token ahead of the current one, or null past the end.
    [[nodiscard]] const Token* Peek(size_t ahead = 0) const;
    const Token& Next();
    [[nodiscard]] const SourceLocation& Where() const;

    [[nodiscard]] bool IsKeyword(std::string_view keyword, size_t ahead = 0) const;
    [[nodiscard]] bool AcceptKeyword(std::string_view keyword);
    [[nodiscard]] bool IsPunct(char c, size_t ahead = 0) const;
    [[nodiscard]] bool AcceptPunct(char c);
    [[nodiscard]] bool ExpectComma();
    [[nodiscard]] bool IsString() const;
    // BEGIN or {, END or }.
    [[nodiscard]] bool ExpectBegin();
    [[nodiscard]] bool AcceptEnd();
    // True when the next token may start an expression.
    [[nodiscard]] bool IsExpressionStart() const;

    [[nodiscard]] bool ParseExpression(NumericValue& out);
    // An expression applied to a starting value: plain terms are ORed in, NOT terms cleared.
    [[nodiscard]] bool ParseStyle(uint32_t initial, uint32_t& out);
    // An expression that must fit 16 bits, signed or unsigned (-1 gives 0xFFFF).
    [[nodiscard]] bool ParseWord(uint16_t& out, std::string_view what);
    [[nodiscard]] bool ParseDword(uint32_t& out);
    [[nodiscard]] bool ParseString(std::string& out, std::string_view what);

    // Records the first error at the current token and returns false.
    bool Fail(std::string message);
    bool FailAt(const SourceLocation& where, std::string message);
    [[nodiscard]] const std::optional<Diagnostic>& Error() const { return m_error; }

    // Lets #if treat names without a definition as 0, as the C preprocessor does.
    void SetUnknownNamesAreZero(bool zero) { m_unknownNamesAreZero = zero; }

private:
    bool ParseOr(uint32_t initial, NumericValue& out);
    bool ParseSum(NumericValue& out);
    bool ParseUnary(NumericValue& out);
    bool ParsePrimary(NumericValue& out);

    std::span<const Token> m_tokens;
    size_t m_position = 0;
    SourceLocation m_endOfInput;
    std::optional<Diagnostic> m_error;
    bool m_unknownNamesAreZero = false;
    int m_depth = 0;
};

} // namespace rescomp
