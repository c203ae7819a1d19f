/*
 * Converts 8-bit text to and from the forms the system calls need, with one set of functions for
 * Windows and a near pass-through set elsewhere. On Windows every conversion goes through UTF-16
 * and calls the system twice, once for the length and once to fill a string of that length. Paths
 * and environment values use the lenient conversions, while batch text uses the strict ones, which
 * give nothing rather than altered text.
 */
#include "files/SystemText.h"

#include <cstdlib>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace tolvar {

#ifdef _WIN32

namespace {

int Length(std::size_t size) {
    return static_cast<int>(size);
}

// Converts from UTF-16 to `codePage`; nothing when a character has no exact
// counterpart there.
std::optional<std::string> NarrowExactly(std::wstring_view text, UINT codePage) {
    // The system call treats a length of zero as an error, so empty text is answered here and is
    // not mistaken for a failed conversion.
    if (text.empty())
        return std::string();
    // UTF-8 holds every character, and the call refuses these flags for it.
    const bool utf8 = codePage == CP_UTF8;
    // Without this flag a look-alike character could be substituted without setting `usedDefault`,
    // and the loss would go unnoticed.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    const int size =
        WideCharToMultiByte(codePage, flags, text.data(), Length(text.size()), nullptr, 0, nullptr, usedDefaultOut);
    // The sizing pass decides: a size of 0 is a failed call, and a set `usedDefault` means some
    // character was replaced.
    if (size <= 0 || usedDefault)
        return std::nullopt;
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), Length(text.size()), result.data(), size, nullptr,
                        usedDefaultOut);
    return result;
}

// Converts from the ANSI code page to UTF-16; nothing when the call refuses
// the text under `flags`.
std::optional<std::wstring> Widen(std::string_view text, DWORD flags) {
    if (text.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, flags, text.data(), Length(text.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, flags, text.data(), Length(text.size()), result.data(), size);
    return result;
}

} // namespace

std::wstring WideText(std::string_view text) {
    // With no flags, invalid bytes are converted to some replacement instead of being refused, so
    // the empty fallback is for a call that fails outright.
    return Widen(text, 0).value_or(std::wstring());
}

std::string NarrowText(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), Length(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), Length(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

unsigned BatchCodePage() {
    DWORD codePage = 0;
    // LOCALE_RETURN_NUMBER makes the call store a binary number instead of digits, so the DWORD
    // serves as the buffer, its size given as two WCHARs.
    const int got = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
    return got > 0 && codePage != 0 ? codePage : GetOEMCP();
}

bool SystemTextIsUtf8() {
    return GetACP() == CP_UTF8;
}

std::filesystem::path FsPath(std::string_view path) {
    return std::filesystem::path(WideText(path));
}

std::string PathText(const std::filesystem::path& path) {
    return NarrowText(path.native());
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const std::wstring wideName = WideText(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    // This first size counts the terminating null, so a variable set to an empty value gives 1 and
    // is still told apart from one that is not set.
    if (size == 0)
        return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // On success the length leaves out the null and is below `size`. A value that grew between the
    // two calls returns a larger number, and the result is then empty.
    value.resize(length < size ? length : 0);
    return NarrowText(value);
}

std::optional<std::string> ToBatchCodePage(std::string_view text) {
    // Bytes that are no character of the ANSI code page cannot be written
    // either: they would read back as some other character.
    const auto wide = Widen(text, MB_ERR_INVALID_CHARS);
    if (!wide)
        return std::nullopt;
    // For example, "é" is byte E9 in code page 1252, becomes U+00E9, and is written as byte 82 for
    // code page 850.
    return NarrowExactly(*wide, BatchCodePage());
}

#else

bool SystemTextIsUtf8() {
    return true;
}

std::filesystem::path FsPath(std::string_view path) {
    return std::filesystem::path(path);
}

std::string PathText(const std::filesystem::path& path) {
    return path.native();
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    // The value is copied because getenv's pointer can be invalidated by a later change to the
    // environment.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> ToBatchCodePage(std::string_view text) {
    return std::string(text);
}

#endif

} // namespace tolvar
