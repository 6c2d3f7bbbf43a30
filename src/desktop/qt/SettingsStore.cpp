#include "SettingsStore.h"
#include "core/ProductName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariantMap>
#include <memory>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcSettings, "quorix.app.settings")

namespace {

const QString autoUpdateKey = QStringLiteral("auto_update");

struct Stores {
    QVariantMap map;
    std::unique_ptr<QSettings> preferences;
};

Stores& stores() {
    static Stores s;
    return s;
}

QVariantMap loadSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (file.open(QIODevice::WriteOnly))
            file.write("{}");
        else
            qCDebug(lcSettings, "cannot create the settings file %s", qUtf8Printable(path));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcSettings, "cannot read the settings file %s", qUtf8Printable(path));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcSettings, "the settings file does not parse (%s); it is left as it is",
                qUtf8Printable(error.errorString()));
        return {};
    }
    if (!doc.isObject()) {
        qCDebug(lcSettings, "the settings file holds no JSON object; it is left as it is");
        return {};
    }
    return doc.object().toVariantMap();
}

// On Linux the preferences store is an INI file, and the client writes it line by line: QSettings
// drops the lines it cannot read when it writes the file again, and keeps reporting the first
// error it met (such a line) for every later write. Each write is judged by reading the file.
bool isIniFile(const QSettings& store) {
#ifdef __APPLE__
    Q_UNUSED(store);
    return false;
#else
    return store.format() == QSettings::NativeFormat;
#endif
}

QList<QByteArray> linesOf(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The line of `key` in the [General] section, or -1; `header` is set to the section's header line
// (-1 when there is none).
qsizetype generalLine(const QList<QByteArray>& lines, const QByteArray& key, qsizetype& header) {
    header = -1;
    bool inGeneral = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        if (trimmed.startsWith('[')) {
            inGeneral = trimmed == "[General]";
            if (inGeneral && header < 0)
                header = i;
        } else if (inGeneral && trimmed.startsWith(key) &&
                   trimmed.mid(key.size()).trimmed().startsWith('=')) {
            return i;
        }
    }
    return -1;
}

bool fileHolds(const QString& file, const QByteArray& key, const QByteArray& value) {
    const QList<QByteArray> lines = linesOf(file);
    qsizetype header;
    const qsizetype at = generalLine(lines, key, header);
    return at >= 0 && lines[at].mid(lines[at].indexOf('=') + 1).trimmed() == value;
}

// Sets `key` in the file line by line, every other line kept as it was.
void writeKeepingLines(const QString& file, const QByteArray& key, const QByteArray& value) {
    if (QFileInfo::exists(file) && !QFileInfo(file).isReadable())
        return; // never written over what could not be read
    QList<QByteArray> lines = linesOf(file);
    qsizetype header;
    if (const qsizetype at = generalLine(lines, key, header); at >= 0)
        lines[at] = key + '=' + value;
    else if (header >= 0)
        lines.insert(header + 1, key + '=' + value);
    else
        lines = QList<QByteArray>{"[General]", key + '=' + value, ""} + lines;
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(lines.join('\n') + '\n') >= 0)
        out.commit();
}

} // namespace

QString SettingsStore::defaultSettingsFile() {
#ifdef __APPLE__
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : documents + QStringLiteral("/quorix_settings.json");
#else
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/Quorix/settings.json");
#endif
}

void SettingsStore::initialise() {
    initialise(defaultSettingsFile());
}

void SettingsStore::initialise(const QString& settingsFile) {
    if (settingsFile.isEmpty())
        throw std::runtime_error("Unable to get application documents directory");
    Stores& s = stores();
    s.map = loadSettingsFile(settingsFile);
    s.preferences = std::make_unique<QSettings>(productName, productName);
}

std::optional<QString> SettingsStore::autoUpdate() {
    Stores& s = stores();
    if (!s.preferences)
        throw std::logic_error("settings read before start-up opened them");
    if (auto it = s.map.constFind(autoUpdateKey); it != s.map.constEnd() && !it->isNull()) {
        if (it->typeId() == QMetaType::QString)
            return it->toString();
        qCDebug(lcSettings, "auto_update in the settings file is not a text; ignored");
    }
    const QVariant stored = s.preferences->value(QLatin1String(keyPrefix) + autoUpdateKey);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}

QCoro::Task<> SettingsStore::setAutoUpdate(QString value) {
    Stores& s = stores();
    if (!s.preferences)
        throw std::logic_error("settings written before start-up opened them");
    // Stored first: a value the platform did not take is not shown for the rest of the run.
    const QString key = QLatin1String(keyPrefix) + autoUpdateKey;
    if (isIniFile(*s.preferences)) {
        const QString file = s.preferences->fileName();
        writeKeepingLines(file, key.toUtf8(), value.toUtf8());
        // Opened again, to read what the file holds now.
        s.preferences = std::make_unique<QSettings>(productName, productName);
        if (!fileHolds(file, key.toUtf8(), value.toUtf8()))
            throw std::runtime_error("the preferences file cannot be written");
    } else {
        const QVariant before = s.preferences->value(key);
        s.preferences->setValue(key, value);
        s.preferences->sync();
        if (s.preferences->status() != QSettings::NoError) {
            if (before.isValid())
                s.preferences->setValue(key, before);
            else
                s.preferences->remove(key);
            throw std::runtime_error("the preferences store cannot be written");
        }
    }
    s.map.insert(autoUpdateKey, value);
    co_return;
}
