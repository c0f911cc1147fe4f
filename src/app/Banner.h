#pragma once
// The worksheet's start-up banner: the mode line, a proverb and the mouse
// drag help.
#include <array>
#include <string>
#include <vector>

namespace vx {

struct Session;
struct Settings;

inline constexpr int kProverbCount = 142;
// The proverb table, sorted alphabetically.
extern const std::array<const char*, kProverbCount> kProverbs;

// The colour of the worksheet text, naming the platform mode.
enum class BannerColor { Navy, Maroon, Teal };
BannerColor BannerModeColor(const Settings& set);

// The banner lines with the proverb of that index (0 .. kProverbCount - 1).
std::vector<std::string> BannerLines(const Settings& set, int proverbIndex);
// Appends the banner to the worksheet log.
void WriteBanner(Session& s, int proverbIndex);

}  // namespace vx
