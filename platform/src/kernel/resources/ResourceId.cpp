/*
 * Turns the name-or-number pointers of the API into ids and compares them. FromPointer tries a
 * number held in the pointer itself, then the "#n" form, and keeps anything else as upper-cased
 * text. Matches folds both sides again, since an id can also be built directly with text in its
 * original case.
 */
#include "kernel/resources/ResourceId.h"

namespace platform {

namespace {

    char ToUpper(char c)
    {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

    // "#123" -> 123; nullopt for anything else, so "#12x" stays a name.
    std::optional<WORD> ParseHashNumber(std::string_view text)
    {
        // One to five digits are enough for a WORD, and they hold value to 99999 at most, so it
        // cannot overflow before the range check.
        if (text.size() < 2 || text.size() > 6 || text[0] != '#')
            return std::nullopt;
        unsigned value = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value > 0xFFFF)
            return std::nullopt;
        return static_cast<WORD>(value);
    }

} // namespace

std::optional<ResourceId> ResourceId::FromPointer(LPCSTR pointer)
{
    // Null must be refused first, since IS_INTRESOURCE would take it for the number 0.
    if (pointer == nullptr)
        return std::nullopt;
    if (IS_INTRESOURCE(pointer))
        return Number(static_cast<WORD>(reinterpret_cast<uintptr_t>(pointer)));
    const std::string_view text(pointer);
    if (text.empty())
        return std::nullopt;
    if (const std::optional<WORD> number = ParseHashNumber(text))
        return Number(*number);
    ResourceId id;
    id.text.reserve(text.size());
    for (char c : text)
        id.text.push_back(ToUpper(c));
    return id;
}

bool ResourceId::Matches(const ResourceId& other) const
{
    // A number never matches a text: when only one side has a number, the optionals compare
    // unequal.
    if (number || other.number)
        return number == other.number;
    if (text.size() != other.text.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (ToUpper(text[i]) != ToUpper(other.text[i]))
            return false;
    return true;
}

} // namespace platform
