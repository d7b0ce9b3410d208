/*
 * Turns the program's arguments into player kinds, names, sides and a start variant, written
 * straight into the game object. One pass gathers the values and a leading "/host" then applies
 * them. The second function works on the kinds left in the game and makes exactly one side remote.
 */
#include "HostJoinArgs.h"

#include <charconv>

#include "Cp1250.h"
#include "GameCtrl.h"

namespace {

// Matches at position 0 only, so "hostname=x" is not taken by the "name" test although it contains
// that word.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string ValueOf(const std::string& arg) {
    const auto eq = arg.find('=');
    return eq == std::string::npos ? arg : arg.substr(eq + 1);
}

}  // namespace

std::string ParseHostJoinArguments(const std::vector<std::string>& args, TGame& game) {
    std::string local, name, startupType, hostName;
    for (const std::string& a : args) {
        if (StartsWith(a, "local")) local = ValueOf(a);
        else if (StartsWith(a, "name")) name = ValueOf(a);
        else if (StartsWith(a, "startuptype")) startupType = ValueOf(a);
        else if (StartsWith(a, "hostname")) hostName = ValueOf(a);
    }
    if (!args.empty() && args[0] == "/host") {
        const TCp1250Text cpName = Utf8ToCp1250Text(name);
        if (local == "white") {
            game.FBlack.Kind = kRemote;
            game.FWhite.Kind = kLocal;
            if (!cpName.empty()) game.FWhite.Name = cpName;
        } else if (local == "black") {
            game.FBlack.Kind = kLocal;
            game.FWhite.Kind = kRemote;
            if (!cpName.empty()) game.FBlack.Name = cpName;
        }
        int variant = 0;
        const char* first = startupType.data();
        const char* last = first + startupType.size();
        const auto [end, ec] = std::from_chars(first, last, variant);
        // A number must fill the whole value: "3" is kept, while "2x", "4", "-1" and an empty
        // value all end as 0.
        if (ec != std::errc() || end != last || variant < 0 || variant > 3) variant = 0;
        game.Settings().FStartupType = static_cast<uint8_t>(variant);
    }
    game.FBlack.Side = kBlack;
    game.FWhite.Side = kWhite;
    return hostName;
}

bool SettleHostedKinds(TGame& game) {
    const bool blackRemote = game.FBlack.Kind == kRemote;
    if (blackRemote) {
        // With both sides remote white gives way; any other kind white has stays.
        if (game.FWhite.Kind == kRemote) game.FWhite.Kind = kLocal;
    } else {
        game.FWhite.Kind = kRemote;
    }
    return blackRemote;
}
