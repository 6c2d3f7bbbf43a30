/*
 * Checks that Timestamp::parse reads the accepted forms into UTC seconds, nanoseconds and an
 * offset in minutes, that toString gives back the very text that was read, and that malformed or
 * out-of-range texts yield no value.
 */
#include "core/Timestamp.h"

#include <QTest>

class TimestampTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void engineForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("epochSeconds");
        QTest::addColumn<int>("nanos");
        QTest::addColumn<int>("offsetMinutes");
        QTest::newRow("zero time") << "0001-01-01T00:00:00Z" << qint64(-62135596800) << 0 << 0;
        QTest::newRow("nanoseconds") << "2024-10-31T13:46:05.921571876Z" << qint64(1730382365) << 921571876
                                     << 0;
        // The fraction is scaled by its position: ".1" is 100000000 ns, and is written back as one
        // digit.
        QTest::newRow("one fraction digit")
            << "2025-07-10T14:06:52.1Z" << qint64(1752156412) << 100000000 << 0;
        // 12:34:56 at -07:00 is 19:34:56 UTC; the offset is -7 × 60 = -420.
        QTest::newRow("negative offset")
            << "2023-05-10T12:34:56.123456789-07:00" << qint64(1683747296) << 123456789 << -420;
        // 00:30 at +05:30 is 19:00 UTC on the day before, 28 February.
        QTest::newRow("positive offset") << "2024-02-29T00:30:00+05:30" << qint64(1709146800) << 0 << 330;
        QTest::newRow("zero offset written out") << "1970-01-01T00:00:00+00:00" << qint64(0) << 0 << 0;
    }
    void engineForms() {
        QFETCH(QString, text);
        QFETCH(qint64, epochSeconds);
        QFETCH(int, nanos);
        QFETCH(int, offsetMinutes);
        const auto t = Timestamp::parse(text.toStdString());
        QVERIFY(t.has_value());
        QCOMPARE(t->epochSeconds(), epochSeconds);
        QCOMPARE(t->nanoseconds(), nanos);
        QCOMPARE(t->offsetMinutes(), offsetMinutes);
        // "Z" and "+00:00" both give offset 0, yet each must come back as it was written.
        QCOMPARE(QString::fromStdString(t->toString()), text); // written back as read
    }

    // Each text is its own row name. 2023-02-29 fails because 2023 is no leap year, and the last
    // row because its year uses full-width digits.
    void rejected_data() {
        QTest::addColumn<QString>("text");
        for (const char* bad :
             {"", "2024-10-31", "2024-10-31T13:46:05", "2024-10-31 13:46:05Z", "2024-13-01T00:00:00Z",
              "2023-02-29T00:00:00Z", "2024-10-31T24:00:00Z", "2024-10-31T13:60:00Z", "2024-10-31T13:46:05.Z",
              "2024-10-31T13:46:05.1234567891Z", "2024-10-31T13:46:05+0700", "2024-10-31T13:46:05Z trailing",
              "24-10-31T13:46:05Z", "2024-10-31T13:46:05-24:00", "２０２４-10-31T13:46:05Z"})
            QTest::newRow(bad) << QString::fromUtf8(bad);
    }
    void rejected() {
        QFETCH(QString, text);
        QVERIFY(!Timestamp::parse(text.toStdString()).has_value());
    }
};

QTEST_GUILESS_MAIN(TimestampTest)
#include "TimestampTest.moc"
