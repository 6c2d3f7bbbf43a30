/*
 * Pins down how CommandLine turns one string into a list of words and back. Two data tables drive
 * split: one pairs each line with the words expected, the other lists lines that must raise
 * CommandError. A further case sends awkward words through join and split and expects them back
 * unchanged, and the last checks the escaping of quotes and backslashes for AppleScript.
 */
#include "desktop/CommandLine.h"
#include "desktop/CommandError.h"

#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void split_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "pgrep -lf quorixd" << QStringList{"pgrep", "-lf", "quorixd"};
        QTest::newRow("trimmed, runs of blanks")
            << "  /bin/bash \t qrx   vercheck  " << QStringList{"/bin/bash", "qrx", "vercheck"};
        QTest::newRow("single quotes") << "osascript -e 'do shell script \"x\"'"
                                       << QStringList{"osascript", "-e", "do shell script \"x\""};
        QTest::newRow("double quotes") << "echo \"a b\" c" << QStringList{"echo", "a b", "c"};
        // A closing quote does not end the word, only an unquoted blank does: a, then b c, then d,
        // then e join into one word.
        QTest::newRow("quotes inside a word") << "a'b c'\"d\"e" << QStringList{"ab cde"};
        QTest::newRow("empty words") << "cmd '' \"\" x" << QStringList{"cmd", "", "", "x"};
        QTest::newRow("backslash escapes") << "a\\ b \"c\\\"d\" 'e\\f'" << QStringList{"a b", "c\"d", "e\\f"};
        QTest::newRow("backslash kept in double quotes") << "\"a\\nb\"" << QStringList{"a\\nb"};
        QTest::newRow("nothing expanded") << "echo $HOME `id` ~" << QStringList{"echo", "$HOME", "`id`", "~"};
        QTest::newRow("chinese") << "echo '授权 密钥'" << QStringList{"echo", "授权 密钥"};
    }
    void split() {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(CommandLine::split(line), words);
    }

    void rejected_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("unbalanced single") << "echo 'abc";
        QTest::newRow("unbalanced double") << "echo \"abc";
        // The backslash makes the last quote part of the word, so the opening quote stays
        // unclosed.
        QTest::newRow("escaped closing quote") << "echo \"abc\\\"";
        QTest::newRow("trailing backslash") << "echo abc\\";
        // Blanks alone are an error, not an empty list of words.
        QTest::newRow("empty") << "   ";
    }
    void rejected() {
        QFETCH(QString, line);
        QVERIFY_THROWS_EXCEPTION(CommandError, CommandLine::split(line));
    }

    void quoteRoundTrips() {
        const QStringList hostile{"plain",       "",          "a b",  "it's", "\"dq\"", "$(touch x)", "`id`",
                                  "back\\slash", "new\nline", "授权", "-e",   "a=b"};
        QCOMPARE(CommandLine::split(CommandLine::join(hostile)), hostile);
        QCOMPARE(CommandLine::quote("./qrx"), QStringLiteral("./qrx"));
        // Nothing can be escaped inside single quotes, so the quoted run closes after it, an
        // escaped quote follows, and a new run opens for s.
        QCOMPARE(CommandLine::quote("it's"), QStringLiteral("'it'\\''s'"));
    }

    void appleScriptEscape() {
        QCOMPARE(CommandLine::appleScriptEscape("a \"b\" \\c"), QStringLiteral("a \\\"b\\\" \\\\c"));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
