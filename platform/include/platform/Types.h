/*
 * Fixes integer widths, gives each kind of handle its own type, and packs and unpacks the halves
 * of message values. UINT and WPARAM hold 16 bits, so larger values lose their upper bits when
 * stored; a pointer fits only LPARAM, LRESULT and the _PTR types. The calling-convention and
 * far/near words expand to nothing, so declarations that carry them still compile.
 */
#pragma once
// Basic types of the platform stand-in: widths as on the original 16-bit system, with
// pointer-sized message parameters so far pointers can travel in them.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#define WINAPI
#define CALLBACK
#define PASCAL
#define FAR
#define NEAR
#define _far
#define _near
#define EXPORT

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using BOOL = int;
using LONG = int32_t;
using ULONG = uint32_t;
using CHAR = char;
using UCHAR = unsigned char;
using SHORT = int16_t;
using USHORT = uint16_t;
using ATOM = uint16_t;
using HFILE = int;
using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using NPSTR = char*;
using LPVOID = void*;
using LPBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;
using LPINT = int*;
using LPLONG = LONG*;

using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
// Any procedure; cast to its real type before calling.
using FARPROC = void (*)();
using ULONG_PTR = uintptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// A handle: a 16-bit value of its own type, as wide as the original's, so that it prints as a
// small decimal number and fits one half of a message parameter.
template <class Tag>
struct Handle16 {
    WORD value = 0;

    constexpr Handle16() = default;
    // Not explicit, unlike the integer constructors, so nullptr can be returned or passed as a
    // handle while a stray number cannot.
    constexpr Handle16(std::nullptr_t) {}
    constexpr explicit Handle16(WORD v) : value(v) {}
    // Keeps the low 16 bits: 0x12345 becomes 0x2345, and 0x10000 becomes the null handle.
    constexpr explicit Handle16(int v) : value(static_cast<WORD>(v)) {}
    constexpr explicit Handle16(unsigned v) : value(static_cast<WORD>(v)) {}
    constexpr explicit Handle16(long v) : value(static_cast<WORD>(v)) {}
    constexpr explicit Handle16(unsigned long v) : value(static_cast<WORD>(v)) {}
    constexpr explicit operator bool() const { return value != 0; }
    constexpr explicit operator WORD() const { return value; }
    constexpr explicit operator int() const { return value; }
    constexpr explicit operator unsigned() const { return value; }
    constexpr explicit operator long() const { return value; }
    constexpr explicit operator unsigned long() const { return value; }
    constexpr explicit operator long long() const { return value; }
    constexpr bool operator!() const { return value == 0; }
    // Takes one tag only: comparing an HWND with an HMENU does not compile, since no conversion to
    // a number is implicit.
    friend constexpr bool operator==(Handle16 a, Handle16 b) { return a.value == b.value; }
    friend constexpr bool operator==(Handle16 a, std::nullptr_t) { return a.value == 0; }
    friend constexpr auto operator<=>(Handle16 a, Handle16 b) { return a.value <=> b.value; }
};

using HWND = Handle16<struct HwndTag>;
using HINSTANCE = Handle16<struct HinstanceTag>;
using HMODULE = HINSTANCE;  // modules and instances share one handle space here
using HTASK = Handle16<struct HtaskTag>;
using HGLOBAL = Handle16<struct HglobalTag>;
using HLOCAL = Handle16<struct HlocalTag>;
using HRSRC = Handle16<struct HrsrcTag>;
using HMENU = Handle16<struct HmenuTag>;
using HACCEL = Handle16<struct HaccelTag>;
using HICON = Handle16<struct HiconTag>;
using HCURSOR = Handle16<struct HcursorTag>;
using HDC = Handle16<struct HdcTag>;
using HGDIOBJ = Handle16<struct HgdiobjTag>;
using HBITMAP = Handle16<struct HbitmapTag>;
using HBRUSH = Handle16<struct HbrushTag>;
using HPEN = Handle16<struct HpenTag>;
using HFONT = Handle16<struct HfontTag>;
using HRGN = Handle16<struct HrgnTag>;
using HPALETTE = Handle16<struct HpaletteTag>;
using HHOOK = Handle16<struct HhookTag>;
using HDRVR = Handle16<struct HdrvrTag>;
using HDROP = Handle16<struct HdropTag>;
using HDWP = Handle16<struct HdwpTag>;
using HMIDIOUT = Handle16<struct HmidioutTag>;
using HMIDIIN = Handle16<struct HmidiinTag>;
using HWAVEOUT = Handle16<struct HwaveoutTag>;
using HWAVEIN = Handle16<struct HwaveinTag>;
using HMIXER = Handle16<struct HmixerTag>;
using HRESOURCE = HGLOBAL;

// Lets handles be keys of unordered containers; equal handles have equal values, hence equal
// hashes.
template <class Tag>
struct std::hash<Handle16<Tag>> {
    size_t operator()(Handle16<Tag> h) const noexcept { return h.value; }
};

// A negative argument is sign-extended first, so -1 gives 0xFFFF. The result is unsigned: cast it
// to SHORT to get a negative coordinate back.
constexpr WORD LOWORD(uint64_t l) { return static_cast<WORD>(l & 0xFFFF); }
// Takes bits 16 to 31 and ignores those above: 0x123456789 gives 0x2345.
constexpr WORD HIWORD(uint64_t l) { return static_cast<WORD>((l >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uint32_t w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(uint32_t w) { return static_cast<BYTE>((w >> 8) & 0xFF); }
// The high word is widened before the shift; as a promoted int, 0x8000 << 16 would not fit.
// MAKELONG(0x5678, 0x1234) is 0x12345678.
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
// Passes through an unsigned DWORD, so where LPARAM has 64 bits two 0xFFFF words give 0xFFFFFFFF,
// not -1.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return static_cast<LRESULT>(MAKELONG(low, high)); }
constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }

// An integer resource or ordinal travels as a pointer whose value fits 16 bits.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)); }
// Null passes as well, as ordinal 0. When this is true the pointer must not be read as a string.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }
#define MAKEINTATOM(a) MAKEINTRESOURCE(a)

struct POINT {
    int x = 0;
    int y = 0;
};
// By the usual convention right and bottom lie just outside: (10, 10, 30, 25) is 20 wide and 15
// high.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
