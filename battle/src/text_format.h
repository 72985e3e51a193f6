// printf-style formatting into std::string, never cut short: records and
// texts of any length stay whole so that the scripts can parse them.
#pragma once

#include <cstdarg>
#include <string>

namespace CorvaneBattle {

std::string vformatText(const char* format, va_list args);
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void appendText(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace CorvaneBattle
