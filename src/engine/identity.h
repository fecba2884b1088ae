#pragma once
// Who this program says it is: the name, platform text and release date
// shown by -version, the help and listing headers and the generator meta
// element, and the addresses those texts and the closing lines quote.

namespace vemo::engine {

inline constexpr const char PRODUCT_NAME[] = "HTML Vemo";
inline constexpr const char PLATFORM_TEXT[] = "Windows";
inline constexpr const char RELEASE_DATE_TEXT[] = "3 February 2006";

inline constexpr const char VEMO_HOME_ADDRESS[] = "https://vemo.example.org/";
inline constexpr const char VEMO_BUG_ADDRESS[] = "https://vemo.example.org/bugs";
inline constexpr const char STANDARDS_BODY_ADDRESS[] = "https://www.w3.org/";
inline constexpr const char STANDARDS_MARKUP_ADDRESS[] = "https://www.w3.org/MarkUp";
inline constexpr const char STANDARDS_JOIN_ADDRESS[] = "https://www.w3.org/Consortium/join";
inline constexpr const char ACCESS_GUIDELINES_ADDRESS[] = "https://www.w3.org/WAI/GL";
inline constexpr const char ACCESS_CHECKS_ADDRESS[] = "https://vemo.example.org/access.html";
inline constexpr const char ACCESS_SERVICE_ADDRESS[] = "https://wave.webaim.org/";

}  // namespace vemo::engine
