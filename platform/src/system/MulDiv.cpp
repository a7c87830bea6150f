/*
 * Computes number * numerator / denominator in 64 bits, rounded to the nearest integer.
 */
#include <platform/system.h>

#include <climits>
#include <cstdint>

int MulDiv(int number, int numerator, int denominator)
{
    // -1 marks a zero denominator or an overflow, but it can also be a true result.
    if (denominator == 0)
        return -1;
    // The product of two ints always fits 64 bits; work on magnitudes so that halves round away from
    // zero whatever the signs.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    // Adding 1 before negating keeps the negation in range for any negative value.
    const std::uint64_t magnitude =
        product < 0 ? static_cast<std::uint64_t>(-(product + 1)) + 1 : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = denominator < 0
                                      ? static_cast<std::uint64_t>(-(static_cast<std::int64_t>(denominator)))
                                      : static_cast<std::uint64_t>(denominator);
    // Half the divisor rounds up: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (negative && quotient != 0) {
        // The negative side reaches one further, so 2147483648 still fits as INT_MIN.
        if (quotient > static_cast<std::uint64_t>(INT_MAX) + 1)
            return -1;
        return static_cast<int>(-static_cast<std::int64_t>(quotient));
    }
    if (quotient > static_cast<std::uint64_t>(INT_MAX))
        return -1;
    return static_cast<int>(quotient);
}
