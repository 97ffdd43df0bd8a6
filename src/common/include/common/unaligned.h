#pragma once
// Unaligned<T>: a number kept as its bytes, so that it can stand at any address. Records whose
// members are all of this kind have no padding, lie in memory exactly as in the file, and are
// still read and written as single blocks, while every use of a member is a plain copy of its
// bytes: a reference bound to a member (a comparison in a test, std::min, a map key) refers to
// the wrapper, whose alignment is 1, never to a misaligned double or integer. A packed struct
// of plain numbers offers no such guarantee, and such references are undefined behaviour.
//
// It converts to and from T implicitly, so a member reads and assigns like a T. Where a template
// must deduce a number (std::max(a.x, 0.0)), read it with a unary + or a cast.
#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace morvane {

template <class T>
class Unaligned {
    static_assert(std::is_arithmetic_v<T>);

public:
    using value_type = T;

    // Zero when value-initialised (Unaligned<double> v{}), as a plain number would be.
    Unaligned() = default;
    // Implicit both ways on purpose: a record field reads and assigns as the T it holds.
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr Unaligned(T value) noexcept : bytes_(std::bit_cast<Bytes>(value)) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr operator T() const noexcept { return std::bit_cast<T>(bytes_); }
    constexpr T value() const noexcept { return std::bit_cast<T>(bytes_); }

    constexpr Unaligned& operator=(T value) noexcept {
        bytes_ = std::bit_cast<Bytes>(value);
        return *this;
    }
    constexpr Unaligned& operator+=(T v) noexcept { return *this = static_cast<T>(value() + v); }
    constexpr Unaligned& operator-=(T v) noexcept { return *this = static_cast<T>(value() - v); }
    constexpr Unaligned& operator*=(T v) noexcept { return *this = static_cast<T>(value() * v); }
    constexpr Unaligned& operator/=(T v) noexcept { return *this = static_cast<T>(value() / v); }
    template <class U = T>
    requires std::is_integral_v<U>
    constexpr Unaligned& operator^=(T v) noexcept { return *this = static_cast<T>(value() ^ v); }
    template <class U = T>
    requires std::is_integral_v<U>
    constexpr Unaligned& operator|=(T v) noexcept { return *this = static_cast<T>(value() | v); }
    template <class U = T>
    requires std::is_integral_v<U>
    constexpr Unaligned& operator&=(T v) noexcept { return *this = static_cast<T>(value() & v); }

private:
    using Bytes = std::array<unsigned char, sizeof(T)>;
    Bytes bytes_;
};

static_assert(sizeof(Unaligned<double>) == 8 && alignof(Unaligned<double>) == 1);
static_assert(std::is_trivially_copyable_v<Unaligned<double>> && std::is_standard_layout_v<Unaligned<double>>);

}  // namespace morvane
