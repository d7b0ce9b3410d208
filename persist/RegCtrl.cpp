#include "RegCtrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "AddOnFiles.h"
#include "Cp1250.h"
#include "Folders.h"
#include "GameCtrl.h"
#include "LangText.h"
#include "TextCase.h"

namespace {

constexpr const char* kSettingsGroup = "Quorvel";     // SOFTWARE\KMB Software\Quorvel
constexpr const char* kHostsGroup = "Quorvel/Hosts";  // ...\Quorvel\Hosts
constexpr int kMaxHosts = 8;
// A value of this program's own under the settings key, beyond those every copy stores:
// whether hosting asks the home router to forward the port (on when missing).
constexpr const char* kMapRouterPort = "Map Router Port";

const QString kTextTag = QStringLiteral("sz:");
const QString kIntegerTag = QStringLiteral("dword:");

// A read that the store can not satisfy: a missing integer, a value of another type,
// an unreadable file.
struct TStoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One key of the store, opened on a QSettings group. Reads throw TStoreError the way
// the registry reports a missing or mistyped value.
class TStoreKey {
public:
    TStoreKey(QSettings& settings, const char* group) : settings_(settings) {
        settings_.beginGroup(QString::fromLatin1(group));
    }
    ~TStoreKey() { settings_.endGroup(); }
    TStoreKey(const TStoreKey&) = delete;
    TStoreKey& operator=(const TStoreKey&) = delete;

    void CheckReadable() const {
        if (settings_.status() != QSettings::NoError) throw TStoreError("unreadable store");
    }

    bool ValueExists(const char* name) const {
        return settings_.contains(QString::fromLatin1(name));
    }

    // A missing text reads as empty; a value of another type is a failure.
    QString ReadText(const char* name) const {
        CheckReadable();
        const QVariant v = settings_.value(QString::fromLatin1(name));
        if (!v.isValid()) return {};
        const QString s = StoredString(v);
        if (!s.startsWith(kTextTag)) throw TStoreError("not a text");
        return s.mid(kTextTag.size());
    }

    // A missing integer and a value of another type are failures.
    int32_t ReadInteger(const char* name) const {
        CheckReadable();
        const QVariant v = settings_.value(QString::fromLatin1(name));
        if (!v.isValid()) throw TStoreError("missing integer");
        const QString s = StoredString(v);
        if (!s.startsWith(kIntegerTag)) throw TStoreError("not an integer");
        const QString digits = s.mid(kIntegerTag.size());
        if (digits.isEmpty() || digits.size() > 8) throw TStoreError("not an integer");
        uint32_t value = 0;
        for (const QChar c : digits) {
            const int d = HexDigit(c);
            if (d < 0) throw TStoreError("not an integer");
            value = value << 4 | static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(value);
    }

    bool ReadBool(const char* name) const { return ReadInteger(name) != 0; }

    void WriteText(const char* name, const QString& text) {
        settings_.setValue(QString::fromLatin1(name), kTextTag + text);
    }
    void WriteInteger(const char* name, int32_t value) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<uint32_t>(value));
        settings_.setValue(QString::fromLatin1(name), kIntegerTag + QString::fromLatin1(buf));
    }
    void WriteBool(const char* name, bool value) { WriteInteger(name, value ? 1 : 0); }

private:
    // Only plain strings are values of ours; lists (unquoted commas) and QSettings' own
    // typed forms are of a foreign type.
    static QString StoredString(const QVariant& v) {
        if (v.metaType().id() != QMetaType::QString) throw TStoreError("foreign type");
        return v.toString();
    }
    static int HexDigit(QChar c) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'a' && u <= 'f') return u - 'a' + 10;
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        return -1;
    }

    QSettings& settings_;
};

// Texts of TGame: Windows-1250 inside, UTF-8 (QString) in the store.
QString FromCp1250(const std::string& s) { return QString::fromUtf8(Cp1250ToUtf8(s)); }
std::string ToCp1250(const QString& s) { return Utf8ToCp1250(s.toUtf8().toStdString()); }
// File names: as the file system spells them.
QString FromFileName(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}
std::string ToFileName(const QString& s) { return QFile::encodeName(s).toStdString(); }

void SetBlockBDefaults(TGame& game, std::string& libName) {
    game.FWhite.Name = "Player 2";
    game.FBlack.Name = "Player 1";
    game.FLanguage = "";
    game.FWhite.Kind = kComputer;
    game.FBlack.Kind = kLocal;
    game.FBlack.Level = 0;
    game.FWhite.Level = 0;
    game.FBackgroundIndex = 0;
    game.FDiskIndex = 0;
    game.FBackgroundColor = 0xFF8080FFu;
    game.FStartupType = 0;
    game.FAnimationSpeed = 1;
    game.FSoundVolume = 80;
    game.FCustomTcpPort = false;
    game.FTcpPort = 12345;
    game.FSaveGameMode = 0;
    game.FLowColor = true;
    game.FFirstRun = true;
    game.FAutoLookup = true;
    game.FShowMarks = false;
    game.FLookupTimeout = 1000;
    game.FSkin.clear();
    libName = kDefaultModuleName;
}

uint8_t LowByte(int32_t v) { return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu); }

// Opening creates the store when it is missing, on reading as well as on writing, so a
// first start leaves an (empty) store behind. A store that can not be created reads as
// missing.
std::unique_ptr<QSettings> OpenStore() {
    const QString path = QString::fromStdString(SettingsFilePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.close();
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace

std::string SettingsFilePath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.config";
    }
    if (base.back() != '/') base += '/';
    return base + "Quorvel/quorvel.ini";
}

void LoadSettings(TGame& game, std::string& libName) {
    const auto store = OpenStore();
    TStoreKey key(*store, kSettingsGroup);

    // Block A: the language handed over by the installer.
    try {
        game.FSetupLanguage = ToCp1250(key.ReadText("Setup Language Code"));
        if (SameTextIgnoringCase(game.FSetupLanguage.str(), "PLK")) game.FSetupLanguage = "Polski";
        if (SameTextIgnoringCase(game.FSetupLanguage.str(), "ENU")) game.FSetupLanguage = "English";
    } catch (const TStoreError&) { game.FSetupLanguage = ""; }

    // Block B: all of it, or the defaults for all of it. A skin chosen earlier in this
    // start (a skin file opened from the skins folder) survives the defaults as well.
    const std::string chosenSkin = game.FSkin;
    const bool skinChosen = !SkinFilePath(chosenSkin).empty();
    try {
        game.FWhite.Name = ToCp1250(key.ReadText("PW_Name"));
        game.FBlack.Name = ToCp1250(key.ReadText("PB_Name"));
        game.FLanguage = ToCp1250(key.ReadText("Language"));
        game.FWhite.Kind = StoredPlayerKind(LowByte(key.ReadInteger("PW_Type")));
        game.FBlack.Kind = StoredPlayerKind(LowByte(key.ReadInteger("PB_Type")));
        game.FBlack.Level = LowByte(key.ReadInteger("PB_AILevel"));
        game.FWhite.Level = LowByte(key.ReadInteger("PW_AILevel"));
        game.FBackgroundIndex = LowByte(key.ReadInteger("Background Index"));
        game.FDiskIndex = LowByte(key.ReadInteger("Disk Index"));
        game.FBackgroundColor = static_cast<uint32_t>(key.ReadInteger("Background Custom Color"));
        game.FStartupType = LowByte(key.ReadInteger("Startup Type"));
        game.FAnimationSpeed = LowByte(key.ReadInteger("Animation Speed"));
        game.FSoundVolume = LowByte(key.ReadInteger("Sound Volume"));
        game.FCustomTcpPort = key.ReadBool("Custom TCP Port");
        game.FTcpPort = key.ReadInteger("TCP Port");
        game.FSaveGameMode = LowByte(key.ReadInteger("Save Game"));
        game.FLowColor = key.ReadBool("BPP");
        game.FFirstRun = key.ReadBool("First Run");
        game.FAutoLookup = key.ReadBool("Auto Lookup");
        game.FShowMarks = key.ReadBool("Show Marks");
        game.FLookupTimeout = key.ReadInteger("Lookup Timeout");

        // The stored skin only when no skin file was chosen already (at a plain start
        // FSkin is empty, which names no file).
        if (SkinFilePath(game.FSkin).empty()) game.FSkin = ToFileName(key.ReadText("Skin"));

        libName = ToFileName(key.ReadText("AILibName"));
        if (libName.empty()) libName = kDefaultModuleName;
    } catch (const TStoreError&) {
        SetBlockBDefaults(game, libName);
        if (skinChosen) game.FSkin = chosenSkin;
    }

    // An addition of this program's own, read apart from block B: a store written by a
    // copy that does not know the value lacks it and reads as on, and such a copy ignores
    // it in ours.
    game.FMapRouterPort = true;
    try {
        if (key.ValueExists(kMapRouterPort)) game.FMapRouterPort = key.ReadBool(kMapRouterPort);
    } catch (const TStoreError&) {}
}

bool SaveSettings(const TGame& game, const std::string& libName,
                  const std::vector<std::string>& hosts) {
    const auto store = OpenStore();
    {
        TStoreKey key(*store, kSettingsGroup);
        key.WriteText("PW_Name", FromCp1250(game.FWhite.Name.str()));
        key.WriteText("PB_Name", FromCp1250(game.FBlack.Name.str()));
        key.WriteText("Language", FromCp1250(game.FLanguage.str()));
        key.WriteInteger("PW_Type", PlayerKindByte(game.FWhite.Kind));
        key.WriteInteger("PB_Type", PlayerKindByte(game.FBlack.Kind));
        key.WriteInteger("PW_AILevel", game.FWhite.Level);
        key.WriteInteger("PB_AILevel", game.FBlack.Level);
        key.WriteText("AILibName", FromFileName(libName));
        key.WriteInteger("Background Index", game.FBackgroundIndex);
        key.WriteInteger("Disk Index", game.FDiskIndex);
        key.WriteInteger("Background Custom Color", static_cast<int32_t>(game.FBackgroundColor));
        key.WriteInteger("Startup Type", game.FStartupType);
        key.WriteInteger("Animation Speed", game.FAnimationSpeed);
        key.WriteInteger("Sound Volume", game.FSoundVolume);
        key.WriteBool("Custom TCP Port", game.FCustomTcpPort);
        key.WriteBool("First Run", false);  // the first run ends with this save
        key.WriteInteger("TCP Port", game.FTcpPort);
        key.WriteInteger("Save Game", game.FSaveGameMode);
        key.WriteBool("BPP", game.FLowColor);
        key.WriteText("Skin", FromFileName(game.FSkin));
        key.WriteBool("Auto Lookup", game.FAutoLookup);
        key.WriteBool("Show Marks", game.FShowMarks);
        key.WriteInteger("Lookup Timeout", game.FLookupTimeout);
        // Ours alone (see LoadSettings); a copy that does not know it leaves it be.
        key.WriteBool(kMapRouterPort, game.FMapRouterPort);
    }
    {
        TStoreKey key(*store, kHostsGroup);
        for (int i = 0; i < kMaxHosts && i < static_cast<int>(hosts.size()); ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "host%.2d", i);
            key.WriteText(name, FromCp1250(hosts[static_cast<size_t>(i)]));
        }
    }
    // QSettings writes the whole file anew through a temporary file and a rename, so a
    // failed write leaves the old store as it was.
    store->sync();
    return store->status() == QSettings::NoError;
}

std::vector<std::string> LoadHosts() {
    std::vector<std::string> hosts;
    const auto store = OpenStore();
    TStoreKey key(*store, kHostsGroup);
    try {
        key.CheckReadable();
        for (int i = 0; i < kMaxHosts; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "host%.2d", i);
            if (key.ValueExists(name)) hosts.push_back(ToCp1250(key.ReadText(name)));
        }
    } catch (const TStoreError&) { hosts.clear(); }
    return hosts;
}
