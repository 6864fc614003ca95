#pragma once
// The common base of the items a resource owner keeps; to a list it answers as one kind of item
// that all compare equal and print nothing.

#include <ostream>

class Listable {
public:
    static constexpr unsigned kTypeNumber = 256;

    Listable() = default;
    virtual ~Listable() = default;
    Listable(const Listable&) = delete;
    Listable& operator=(const Listable&) = delete;

    virtual unsigned IsA() const { return kTypeNumber; }
    virtual const char* NameOf() const { return "Listable"; }
    virtual unsigned HashValue() const { return 0; }
    virtual bool IsEqual(const Listable&) const { return true; }
    virtual void PrintOn(std::ostream&) const { }
};
