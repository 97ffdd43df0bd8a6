/*
 * Turns an extended-precision number into text using integer arithmetic alone, so no digit is lost
 * before the one rounding step. The value is split into a binary mantissa and exponent, scaled up
 * to a big decimal integer, cut to its leading digits, and then laid out in fixed or scientific
 * form. Digits and decimal exponent travel separately until that last step. Sign, zero and
 * non-finite values are dealt with up front, because the digit code expects a positive finite
 * value.
 */
#include "jwk/general_number_text.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace morvane {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kSmallestFixedExponent = -4;                     // 0.0001
constexpr int kLargestFixedExponent = kSignificantDigits - 1;  // below 1e15

// An unsigned integer in base 10^9 limbs, just enough to print a binary fraction exactly.
class DecimalInteger {
public:
    // The do-while stores one limb even for 0, so Digits can rely on limbs_.back().
    explicit DecimalInteger(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Multiplies by factor^count, chunkSize factors at a time (chunkFactor = factor^chunkSize,
    // which must fit 32 bits so that a limb times it fits 64).
    void MultiplyByPower(std::uint32_t factor, std::uint32_t chunkFactor, int chunkSize, int count) {
        for (; count >= chunkSize; count -= chunkSize) Multiply(chunkFactor);
        for (; count > 0; --count) Multiply(factor);
    }

    // Limbs are stored lowest first. The top one is printed bare and the others are padded to nine
    // digits: limbs {5, 1} give "1000000005".
    std::string Digits() const {
        std::string text = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string limb = std::to_string(*it);
            text.append(9 - limb.size(), '0');
            text += limb;
        }
        return text;
    }

private:
    static constexpr std::uint64_t kBase = 1000000000;

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        // The carry can reach factor - 1, which for 5^13 exceeds kBase, so one multiplication may
        // append two limbs.
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::vector<std::uint32_t> limbs_;
};

// The exact decimal expansion of a positive finite value: value = digits x 10^power.
struct ExactDecimal {
    std::string digits;
    int power = 0;
};

ExactDecimal ExactDigits(Extended value) {
    int binaryExponent = 0;
    const Extended fraction = std::frexp(value, &binaryExponent);  // value = fraction x 2^binaryExponent
    // The fraction lies in [0.5, 1), so the mantissa has its top bit set and fits 64 bits. Being
    // nonzero, it also lets the loop below end.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int exponent = binaryExponent - 64;
    // Dropping factors of two keeps the later multiplication short: 0.5 becomes mantissa 1,
    // exponent -1, then digits "5" with power -1.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    DecimalInteger number(mantissa);
    ExactDecimal result;
    if (exponent >= 0) {
        number.MultiplyByPower(2, 1u << 29, 29, exponent);
    } else {
        // m x 2^-k = m x 5^k x 10^-k
        number.MultiplyByPower(5, 1220703125u, 13, -exponent);
        result.power = exponent;
    }
    result.digits = number.Digits();
    return result;
}

// Rounds to 15 significant digits, halves away from zero. Returns the digits without trailing
// zeros and the decimal exponent of the first digit.
std::string RoundedDigits(const ExactDecimal& exact, int& leadExponent) {
    std::string digits = exact.digits;
    leadExponent = static_cast<int>(digits.size()) - 1 + exact.power;
    if (digits.size() > static_cast<std::size_t>(kSignificantDigits)) {
        // The digits are exact, so the sixteenth alone decides the rounding.
        const bool up = digits[static_cast<std::size_t>(kSignificantDigits)] >= '5';
        digits.resize(static_cast<std::size_t>(kSignificantDigits));
        if (up) {
            auto i = digits.size();
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // All nines: 999999999999999.5 becomes "100000000000000" and the lead exponent goes
            // from 14 to 15.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++leadExponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

std::string Fixed(const std::string& digits, int leadExponent) {
    // "15" with lead exponent -3 gets two zeros after the mark: "0.0015".
    if (leadExponent < 0) return "0." + std::string(static_cast<std::size_t>(-leadExponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(leadExponent) + 1;
    if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string Scientific(const std::string& digits, int leadExponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text.append(".").append(digits, 1);
    return text + "E" + std::to_string(leadExponent);
}

}  // namespace

std::string GeneralNumberText(Extended value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Must come before ExactDigits, whose halving loop would never end on a zero mantissa.
    // Negative zero also leaves here, without a sign.
    if (value == 0) return "0";
    int leadExponent = 0;
    const std::string digits = RoundedDigits(ExactDigits(std::fabs(value)), leadExponent);
    const std::string sign = value < 0 ? "-" : "";
    // Tested with the exponent after rounding, so 999999999999999.5 is written "1E15".
    if (leadExponent >= kSmallestFixedExponent && leadExponent <= kLargestFixedExponent) {
        return sign + Fixed(digits, leadExponent);
    }
    return sign + Scientific(digits, leadExponent);
}

}  // namespace morvane
