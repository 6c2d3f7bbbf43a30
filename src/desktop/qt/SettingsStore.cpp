#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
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
    s.preferences = std::make_unique<QSettings>(QStringLiteral("Quorix"), QStringLiteral("Quorix"));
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
    s.map.insert(autoUpdateKey, value);
    co_return;
}
