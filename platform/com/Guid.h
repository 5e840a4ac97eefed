// Class and interface identifiers, parsed at compile time from their "{...}" text.
#pragma once

#include "Export.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace com {

// Holds an identifier as plain fields that parse fills from text, while compiling through the
// consteval constructor or at run time through fromString. One made by default is all zeros, and
// isNull compares against exactly that.
struct QV_PLATFORM_EXPORT Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    constexpr Guid() = default;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed text fails to compile.
    consteval Guid(const char (&text)[39]) : Guid(parse(text)) {}

    static constexpr Guid parse(const char* t)
    {
        // The caller must supply at least 38 readable characters. Reaching this throw during
        // constant evaluation stops the compilation; at run time it is an ordinary exception.
        if (t[0] != '{' || t[9] != '-' || t[14] != '-' || t[19] != '-' || t[24] != '-' || t[37] != '}')
            throw "malformed GUID";
        Guid g;
        g.data1 = static_cast<uint32_t>(hex(t + 1, 8));
        g.data2 = static_cast<uint16_t>(hex(t + 10, 4));
        g.data3 = static_cast<uint16_t>(hex(t + 15, 4));
        // data4 straddles the last dash: two bytes come from offsets 20 and 22, the other six from
        // 25 on, so i = 5 reads offsets 35 and 36, just before the closing brace.
        g.data4[0] = static_cast<uint8_t>(hex(t + 20, 2));
        g.data4[1] = static_cast<uint8_t>(hex(t + 22, 2));
        for (int i = 0; i < 6; ++i)
            g.data4[2 + i] = static_cast<uint8_t>(hex(t + 25 + 2 * i, 2));
        return g;
    }

    // Parses a run-time text; an invalid text gives the null identifier.
    static Guid fromString(const QString& text);
    QString toString() const;
    constexpr bool isNull() const { return *this == Guid(); }

    constexpr bool operator==(const Guid&) const = default;

private:
    // Reads n digits of either case, highest first: "1F" gives 1, then 1 * 16 + 15 = 31.
    static constexpr uint64_t hex(const char* p, int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            const char c = p[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                throw "malformed GUID";
            v = v * 16 + static_cast<uint64_t>(d);
        }
        return v;
    }
};

} // namespace com

template <> struct std::hash<com::Guid> {
    std::size_t operator()(const com::Guid& g) const noexcept
    {
        // The shifts need a 64-bit size_t; there data2 and data3 land above the 32 bits of data1
        // without overlap.
        std::size_t h = g.data1 ^ (std::size_t(g.data2) << 32) ^ (std::size_t(g.data3) << 48);
        for (auto b : g.data4)
            h = h * 131 + b;
        return h;
    }
};
