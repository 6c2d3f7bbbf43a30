/*
 * Registers a program to start at login by writing one file and unregisters it by deleting that
 * file. setUp() has to come first, because path and text are built from the fields it stores. The
 * base class does the file work and asks the subclass for filePath() and fileText(): a property
 * list on macOS, a desktop entry on Linux. enable() and disable() yield true or throw; they never
 * yield false.
 */
#include "FileLaunchAtLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

void FileLaunchAtLogin::setUp(const QString& applicationName, const QString& executablePath,
                              const QStringList& arguments) {
    m_name = applicationName;
    m_executable = executablePath;
    m_arguments = arguments;
}

QCoro::Task<bool> FileLaunchAtLogin::isEnabled() {
    // Only existence is tested, so a file that names another executable also counts as enabled.
    co_return QFileInfo::exists(filePath());
}

QCoro::Task<bool> FileLaunchAtLogin::enable() {
    const QString path = filePath();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create " + dir.toStdString());
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves an earlier registration intact. Enabling again replaces the file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fileText().toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    co_return true;
}

QCoro::Task<bool> FileLaunchAtLogin::disable() {
    const QString path = filePath();
    // A file that is already absent counts as success, so disabling twice is harmless.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw std::runtime_error("cannot remove " + path.toStdString());
    co_return true;
}

namespace {

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped(); // & < > "
}

} // namespace

QCoro::Task<bool> MacLaunchAgent::enable() {
    // Tested before anything is written, and thrown as a type of its own so that a caller can tell
    // a refusal from a failed write.
    if (m_executable.startsWith(QLatin1String("/Volumes/")) ||
        m_executable.contains(QLatin1String("/AppTranslocation/")))
        throw LaunchAtLoginRefused("the app runs from a disk image or a translocated copy: " +
                                   m_executable.toStdString());
    // The qualified name calls the base version; a plain enable() would call this override again
    // without end.
    co_return co_await FileLaunchAtLogin::enable();
}

QString MacLaunchAgent::filePath() const {
    return qEnvironmentVariable("HOME") + QStringLiteral("/Library/LaunchAgents/") + m_name +
           QStringLiteral(".plist");
}

QString MacLaunchAgent::fileText() const {
    QString program = QStringLiteral("    <string>%1</string>\n").arg(xmlEscaped(m_executable));
    // Each argument gets its own string element, so spaces in it need no quoting.
    for (const QString& a : m_arguments)
        program += QStringLiteral("    <string>%1</string>\n").arg(xmlEscaped(a));
    // The two-argument arg() fills both markers in one pass, so a "%1" or "%2" inside a path or
    // argument stays as it is. Chained calls could replace it.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\">\n"
                          "<dict>\n"
                          "  <key>Label</key>\n"
                          "  <string>%1</string>\n"
                          "  <key>ProgramArguments</key>\n"
                          "  <array>\n"
                          "%2"
                          "  </array>\n"
                          "  <key>RunAtLoad</key>\n"
                          "  <true/>\n"
                          "  <key>ProcessType</key>\n"
                          "  <string>Interactive</string>\n"
                          "  <key>StandardErrorPath</key>\n"
                          "  <string>/dev/null</string>\n"
                          "  <key>StandardOutPath</key>\n"
                          "  <string>/dev/null</string>\n"
                          "</dict>\n"
                          "</plist>\n")
        .arg(xmlEscaped(m_name), program);
}

QString LinuxAutostart::filePath() const {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated as unset, as the XDG base directory rules ask.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = qEnvironmentVariable("HOME") + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + m_name + QStringLiteral(".desktop");
}

QString LinuxAutostart::execArgument(const QString& argument) {
    // Field codes: a literal percent sign is doubled.
    QString arg = argument;
    arg.replace('%', QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument must be written as a pair of quotes, or it would vanish from the command
    // line.
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        quote = quote || reserved.contains(c);
    if (!quote)
        return arg;
    QString quoted;
    for (const QChar c : arg) {
        // These four characters keep a special meaning inside double quotes and need a backslash:
        // say $x becomes "say \$x". The other reserved ones need only the quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return '"' + quoted + '"';
}

namespace {

// The escapes of a string value of a desktop entry (applied when the file is read, before the
// Exec quoting rules).
QString desktopValue(const QString& text) {
    QString out;
    // Works character by character so that the backslashes it adds are not escaped again. A raw
    // newline would end the value and begin a new line of the entry.
    for (const QChar c : text) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

} // namespace

QString LinuxAutostart::fileText() const {
    QStringList exec{execArgument(m_executable)};
    for (const QString& a : m_arguments)
        exec << execArgument(a);
    // Exec is escaped twice, in the reverse of the order in which a reader undoes it:
    // execArgument() gives "say \$x", and desktopValue() then doubles the backslash to "say \\$x".
    // Swapping the two would leave the quoting backslashes single, and the reader would consume
    // them too early.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(desktopValue(m_name), desktopValue(exec.join(' ')));
}
