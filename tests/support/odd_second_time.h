#pragma once
// A last-write time on an odd local second with a fraction, so the 2-second rounding of a DOS
// date shows: 2021-03-03 04:05:07.250 local time, and that time rounded down to an even second.
#include <chrono>
#include <ctime>
#include <filesystem>

namespace morvane::testing {

inline std::filesystem::file_time_type OddSecondTime() {
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    return std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&local)) +
                                             std::chrono::milliseconds(250));
}

inline std::filesystem::file_time_type OddSecondTimeRounded() {
    return OddSecondTime() - std::chrono::milliseconds(1250);
}

}  // namespace morvane::testing
