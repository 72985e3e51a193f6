// printf-style formatting into std::string, never cut short: records and
// texts of any length stay whole so that the scripts can parse them.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace CorvaneBattle {

std::string vformatText(const char* format, va_list args);
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void appendText(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The non-empty texts joined by ",".
std::string joinRecords(const std::vector<std::string>& records);

}  // namespace CorvaneBattle
