#pragma once
// Every picture the windows ask for by name: those of Data/ui.dat, which the windows
// carry themselves, and those of the board graphics (Data/graphics.dat) that a page shows.
// A test checks each of them against the shipped files.
#include <array>
#include <string_view>

namespace pic {

// Data/ui.dat
inline constexpr std::string_view kScoreBack = "score_back";
inline constexpr std::string_view kActivePlayer = "active_player";
inline constexpr std::string_view kLogoQuorvel = "logo_quorvel";
inline constexpr std::string_view kLogoMaker = "logo_maker";
inline constexpr std::string_view kPlayerKinds = "player_kinds";  // strip of 3
inline constexpr std::string_view kChatGlyph = "chat_glyph";
inline constexpr std::string_view kReplayGlyphs = "replay_glyphs";  // strip of 6
inline constexpr std::string_view kUndoGlyph = "undo_glyph";
inline constexpr std::string_view kHintGlyph = "hint_glyph";
inline constexpr std::string_view kAppIcon = "app_icon";
inline constexpr std::string_view kNetworkLogo = "network_logo";
inline constexpr std::string_view kPageIcons = "page_icons";      // strip, one per page
inline constexpr std::string_view kSaveImages = "save_images";    // strip of 3 save modes
inline constexpr std::string_view kVolumeIcons = "volume_icons";  // strip: 0 mute, 1 loudest
inline constexpr std::string_view kWarning = "warning";
inline constexpr std::string_view kSplash = "splash";
inline constexpr std::string_view kAboutAppLogo = "about_applogo";       // 41 x 41
inline constexpr std::string_view kAboutMakerLogo = "about_maker_logo";  // 132 x 48
inline constexpr std::string_view kAboutHeaderBar = "about_header_bar";  // 339 x 8
inline constexpr std::string_view kAboutSignature = "about_signature";   // 56 x 23, alpha

inline constexpr std::array kUiData = {
    kScoreBack,      kActivePlayer, kLogoQuorvel,  kLogoMaker,      kPlayerKinds,
    kChatGlyph,      kAppIcon,      kNetworkLogo,  kPageIcons,      kSaveImages,
    kWarning,        kSplash,       kAboutAppLogo, kAboutMakerLogo, kAboutHeaderBar,
    kAboutSignature, kVolumeIcons,  kReplayGlyphs, kUndoGlyph,      kHintGlyph};

// Data/graphics.dat
inline constexpr std::string_view kCupBlack = "cup_black";
inline constexpr std::string_view kCupWhite = "cup_white";
inline constexpr std::string_view kCupDraw = "cup_draw";

inline constexpr std::array kGraphicsData = {kCupBlack, kCupWhite, kCupDraw};

}  // namespace pic
