#pragma once
// A last-write time on an odd local second with a fraction, so that a date kept by anything
// coarser than the file system (a 2-second DOS date, whole seconds) shows:
// 2021-03-03 04:05:07.250 local time.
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

}  // namespace morvane::testing
