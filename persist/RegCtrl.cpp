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
#include "Settings.h"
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

// Texts: Windows-1250 inside, UTF-8 (QString) in the store.
QString FromCp1250(const TCp1250Text& s) { return QString::fromUtf8(Cp1250ToUtf8(s)); }
TCp1250Text ToCp1250(const QString& s) { return Utf8ToCp1250Text(s.toUtf8().toStdString()); }
// File names: as the file system spells them.
QString FromFileName(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}
std::string ToFileName(const QString& s) { return QFile::encodeName(s).toStdString(); }

void SetBlockBDefaults(TSettings& settings, TPlayer& black, TPlayer& white) {
    white.Name = TCp1250Text("Player 2");
    black.Name = TCp1250Text("Player 1");
    settings.FLanguage = TCp1250Text();
    white.Kind = kComputer;
    black.Kind = kLocal;
    black.Level = 0;
    white.Level = 0;
    settings.FBackgroundIndex = 0;
    settings.FDiskIndex = 0;
    settings.FBackgroundColor = 0xFF8080FFu;
    settings.FStartupType = 0;
    settings.FAnimationSpeed = 1;
    settings.FSoundVolume = 80;
    settings.FCustomTcpPort = false;
    settings.FTcpPort = 12345;
    settings.FSaveGameMode = 0;
    settings.FLowColor = true;
    settings.FFirstRun = true;
    settings.FAutoLookup = true;
    settings.FShowMarks = false;
    settings.FLookupTimeout = 1000;
    settings.FSkin.clear();
    settings.FLibName = kDefaultModuleName;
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

namespace {

// The value name of the i-th host: host00..host07.
std::string HostValueName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "host%.2d", i);
    return name;
}

// The stored hosts, in the order host00..host07 with missing names skipped. Empty when
// the store can not be read.
std::vector<TCp1250Text> ReadHosts(QSettings& store) {
    std::vector<TCp1250Text> hosts;
    TStoreKey key(store, kHostsGroup);
    try {
        key.CheckReadable();
        for (int i = 0; i < kMaxHosts; ++i) {
            const std::string name = HostValueName(i);
            if (key.ValueExists(name.c_str()))
                hosts.push_back(ToCp1250(key.ReadText(name.c_str())));
        }
    } catch (const TStoreError&) { hosts.clear(); }
    return hosts;
}

}  // namespace

void LoadSettings(TSettings& settings, TPlayer& black, TPlayer& white) {
    const auto store = OpenStore();
    // The hosts have a group of their own: read before the settings group opens.
    settings.FHosts = ReadHosts(*store);
    TStoreKey key(*store, kSettingsGroup);

    // Block A: the language handed over by the installer.
    try {
        settings.FSetupLanguage = ToCp1250(key.ReadText("Setup Language Code"));
        if (SameTextIgnoringCase(settings.FSetupLanguage.Bytes(), "PLK"))
            settings.FSetupLanguage = TCp1250Text("Polski");
        if (SameTextIgnoringCase(settings.FSetupLanguage.Bytes(), "ENU"))
            settings.FSetupLanguage = TCp1250Text("English");
    } catch (const TStoreError&) { settings.FSetupLanguage = TCp1250Text(); }

    // Block B: all of it, or the defaults for all of it. A skin chosen earlier in this
    // start (a skin file opened from the skins folder) survives the defaults as well.
    const std::string chosenSkin = settings.FSkin;
    const bool skinChosen = !SkinFilePath(chosenSkin).empty();
    try {
        white.Name = ToCp1250(key.ReadText("PW_Name"));
        black.Name = ToCp1250(key.ReadText("PB_Name"));
        settings.FLanguage = ToCp1250(key.ReadText("Language"));
        white.Kind = StoredPlayerKind(LowByte(key.ReadInteger("PW_Type")));
        black.Kind = StoredPlayerKind(LowByte(key.ReadInteger("PB_Type")));
        black.Level = LowByte(key.ReadInteger("PB_AILevel"));
        white.Level = LowByte(key.ReadInteger("PW_AILevel"));
        settings.FBackgroundIndex = LowByte(key.ReadInteger("Background Index"));
        settings.FDiskIndex = LowByte(key.ReadInteger("Disk Index"));
        settings.FBackgroundColor =
            static_cast<uint32_t>(key.ReadInteger("Background Custom Color"));
        settings.FStartupType = LowByte(key.ReadInteger("Startup Type"));
        settings.FAnimationSpeed = LowByte(key.ReadInteger("Animation Speed"));
        settings.FSoundVolume = LowByte(key.ReadInteger("Sound Volume"));
        settings.FCustomTcpPort = key.ReadBool("Custom TCP Port");
        settings.FTcpPort = key.ReadInteger("TCP Port");
        settings.FSaveGameMode = LowByte(key.ReadInteger("Save Game"));
        settings.FLowColor = key.ReadBool("BPP");
        settings.FFirstRun = key.ReadBool("First Run");
        settings.FAutoLookup = key.ReadBool("Auto Lookup");
        settings.FShowMarks = key.ReadBool("Show Marks");
        settings.FLookupTimeout = key.ReadInteger("Lookup Timeout");

        // The stored skin only when no skin file was chosen already (at a plain start
        // FSkin is empty, which names no file).
        if (SkinFilePath(settings.FSkin).empty()) settings.FSkin = ToFileName(key.ReadText("Skin"));

        settings.FLibName = ToFileName(key.ReadText("AILibName"));
        if (settings.FLibName.empty()) settings.FLibName = kDefaultModuleName;
    } catch (const TStoreError&) {
        SetBlockBDefaults(settings, black, white);
        if (skinChosen) settings.FSkin = chosenSkin;
    }

    // An addition of this program's own, read apart from block B: a store written by a
    // copy that does not know the value lacks it and reads as on, and such a copy ignores
    // it in ours.
    settings.FMapRouterPort = true;
    try {
        if (key.ValueExists(kMapRouterPort)) settings.FMapRouterPort = key.ReadBool(kMapRouterPort);
    } catch (const TStoreError&) {}
}

bool SaveSettings(const TSettings& settings, const TPlayer& black, const TPlayer& white) {
    const auto store = OpenStore();
    {
        TStoreKey key(*store, kSettingsGroup);
        key.WriteText("PW_Name", FromCp1250(white.Name.Text()));
        key.WriteText("PB_Name", FromCp1250(black.Name.Text()));
        key.WriteText("Language", FromCp1250(settings.FLanguage.Text()));
        key.WriteInteger("PW_Type", PlayerKindByte(white.Kind));
        key.WriteInteger("PB_Type", PlayerKindByte(black.Kind));
        key.WriteInteger("PW_AILevel", white.Level);
        key.WriteInteger("PB_AILevel", black.Level);
        key.WriteText("AILibName", FromFileName(settings.FLibName));
        key.WriteInteger("Background Index", settings.FBackgroundIndex);
        key.WriteInteger("Disk Index", settings.FDiskIndex);
        key.WriteInteger("Background Custom Color",
                         static_cast<int32_t>(settings.FBackgroundColor));
        key.WriteInteger("Startup Type", settings.FStartupType);
        key.WriteInteger("Animation Speed", settings.FAnimationSpeed);
        key.WriteInteger("Sound Volume", settings.FSoundVolume);
        key.WriteBool("Custom TCP Port", settings.FCustomTcpPort);
        key.WriteBool("First Run", false);  // the first run ends with this save
        key.WriteInteger("TCP Port", settings.FTcpPort);
        key.WriteInteger("Save Game", settings.FSaveGameMode);
        key.WriteBool("BPP", settings.FLowColor);
        key.WriteText("Skin", FromFileName(settings.FSkin));
        key.WriteBool("Auto Lookup", settings.FAutoLookup);
        key.WriteBool("Show Marks", settings.FShowMarks);
        key.WriteInteger("Lookup Timeout", settings.FLookupTimeout);
        // Ours alone (see LoadSettings); a copy that does not know it leaves it be.
        key.WriteBool(kMapRouterPort, settings.FMapRouterPort);
    }
    // The hosts only when they changed since they were read, so that a list written by
    // hand (with gaps, or more than the program reads) stays as it is.
    if (settings.FHosts != ReadHosts(*store)) {
        TStoreKey key(*store, kHostsGroup);
        for (int i = 0; i < kMaxHosts && i < static_cast<int>(settings.FHosts.size()); ++i) {
            key.WriteText(HostValueName(i).c_str(),
                          FromCp1250(settings.FHosts[static_cast<size_t>(i)]));
        }
    }
    // QSettings writes the whole file anew through a temporary file and a rename, so a
    // failed write leaves the old store as it was.
    store->sync();
    return store->status() == QSettings::NoError;
}
