// Included before every source of the WebAssembly build. Debian's emscripten comes with the C++
// library of LLVM 14, which lacks a few C++20 library functions that the sources use
// (assume_aligned, make_unique_for_overwrite, and the double from_chars and to_chars of pmphost's
// number parsing and page writers); they are added here, as the standard defines them, only where
// the library has none.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#if !defined(__cpp_lib_assume_aligned)
namespace std {
template <size_t alignment, typename T>
[[nodiscard]] T* assume_aligned(T* pointer) {
    return static_cast<T*>(__builtin_assume_aligned(pointer, alignment));
}
}  // namespace std
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
template <typename T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}
template <typename T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
namespace std {
// Through strtod, which reads the same numbers in the C locale (the only one here) but for what
// from_chars refuses: a leading space or '+', and hexadecimal.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const string text(first, last);
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool hexadecimal = text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0;
    if (text.empty() || text[0] == '+' || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r') ||
        hexadecimal) {
        return {first, errc::invalid_argument};
    }
    char* stop = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &stop);
    const char* end = first + (stop - text.c_str());
    if (end == first) {
        return {first, errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {end, errc::result_out_of_range};
    }
    value = parsed;
    return {end, errc()};
}

// Through snprintf, which writes the same digits in the C locale.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    const char* pattern = format == chars_format::fixed        ? "%.*f"
                          : format == chars_format::scientific ? "%.*e"
                                                               : "%.*g";
    const int written = snprintf(first, static_cast<size_t>(last - first), pattern, precision, value);
    if (written < 0 || written >= last - first) {
        return {last, errc::value_too_large};
    }
    return {first + written, errc()};
}

// The shortest form that reads back as value, as the standard's to_chars(first, last, value): the
// fewest significant digits that do, in fixed or scientific notation, whichever is shorter (fixed
// on a tie).
inline to_chars_result to_chars(char* first, char* last, double value) {
    char scientific[40];
    int digits = 1;
    for (; digits < 17; ++digits) {
        snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (strtod(scientific, nullptr) == value) {
            break;
        }
    }
    snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    const char* exponent = strchr(scientific, 'e');
    const int power = exponent == nullptr ? 0 : atoi(exponent + 1);
    char fixed[400];
    snprintf(fixed, sizeof fixed, "%.*f", power >= digits - 1 ? 0 : digits - 1 - power, value);
    const char* shortest = strlen(fixed) <= strlen(scientific) ? fixed : scientific;
    const size_t length = strlen(shortest);
    if (length > static_cast<size_t>(last - first)) {
        return {last, errc::value_too_large};
    }
    memcpy(first, shortest, length);
    return {first + length, errc()};
}
}  // namespace std
#endif
