// SPDX-License-Identifier: MIT
// r718-report history on the local database: the list (text and JSON, filtered by meter), one
// check, the CSV for Polish spreadsheets, and the exit codes of bad arguments and of a
// database that cannot be used.

#include "ConsoleForm.h"
#include "DataRows.h"
#include "HistoryTestData.h"

#include "core/history/HistoryDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Result
{
    int code = -1;
    QString out;
    QString err;
};

Result RunReport(const QStringList& arguments, const QString& history = QString(),
                 const QString& dataFolder = QString())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("R718_HISTORY", history);
    if (!dataFolder.isEmpty())
        env.insert("XDG_DATA_HOME", dataFolder);
    process.setProcessEnvironment(env);
    process.start(R718_REPORT, QStringList{"history"} + arguments);
    Result r;
    if (!process.waitForFinished(60000))
        return r;
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

} // namespace

class TestHistoryCli : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    CheckRecord older;
    CheckRecord newer;
    CheckRecord other;

private slots:
    void initTestCase()
    {
        ForgetLocalHistory();
        older = SampleCheck("V-640; \"nowy\"", "12",
                            QDateTime::fromString("2004-03-05T09:07:45+01:00", Qt::ISODate),
                            {"100.05", "200.00", "300.50"});
        newer = SampleCheck("V-640; \"nowy\"", "12",
                            QDateTime::fromString("2005-03-05T10:00:00+01:00", Qt::ISODate),
                            {"99.95", "200.00", "300.00"});
        other = SampleCheck("Amperomierz", "A/77",
                            QDateTime::fromString("2006-01-01T08:00:00+01:00", Qt::ISODate));
        HistoryDatabase db(HistoryConfig{});
        QCOMPARE(db.Record({older, newer, other}).error, QString());
    }

    void list()
    {
        Result r = RunReport({"list", "--meter", "v-640"});
        QCOMPARE(r.code, 0);
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        // Columns under their names; the number as typed, with no "Nr" put before it.
        const QRegularExpression gap("\\s{2,}");
        QCOMPARE(lines[0].split(gap), QStringList({"Identyfikator", "Data", "Nazwa miernika",
                                                   "Numer miernika", "Zakres", "Wynik"}));
        QCOMPARE(lines[1].split(gap),
                 QStringList({newer.id, "05.03.2005 10:00:00", "V-640; \"nowy\"", "12", "400 mV",
                              "pozytywny"}));
        QVERIFY(lines[1].mid(lines[0].indexOf("Numer miernika")).startsWith("12  "));
        QVERIFY(lines[2].startsWith(older.id));
        QVERIFY(lines[2].endsWith("negatywny"));
        QCOMPARE(lines[3], "Sprawdzeń: 2");

        r = RunReport({"list", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonArray all = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0]["id"].toString(), other.id);
        QCOMPARE(all[2]["checkedAt"].toString(), "2004-03-05T09:07:45+01:00");
        QCOMPARE(all[2]["passed"].toBool(), false);
    }

    void show()
    {
        Result r = RunReport({"show", older.id, "--json"});
        QCOMPARE(r.code, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object(), RecordToJson(older));
        r = RunReport({"show", older.id});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Data: 05.03.2004 09:07:45") && r.out.contains("0.50*") &&
                     r.out.contains("Klasa: 0.1% zakresu"),
                 qPrintable(r.out));
        r = RunReport({"show", "no-such-check"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "r718-report: nie ma sprawdzenia o identyfikatorze no-such-check.\n");
    }

    void csv()
    {
        const QString path = dir.filePath("v640.csv");
        const Result r = RunReport({"export", "--csv", path, "--meter", "V-640"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, "Historię sprawdzeń zapisano w pliku " + path + " (2 sprawdzenia).\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 2 * 3);
        QVERIFY(lines[0].startsWith("Data;Godzina;Nazwa miernika;Numer miernika;Metoda;Zakres;"));
        QCOMPARE(lines[0].count(';'), 20);
        // Newest first; texts quoted where needed; numbers with a decimal comma, unquoted.
        QCOMPARE(lines[1],
                 "05.03.2005;10:00:00;\"V-640; \"\"nowy\"\"\";12;Metoda dokładnej nastawy;400;mV;;"
                 "Klasa: 0.1% zakresu;pozytywny;1;99,95;100,00;-0,05;0,40;0,05;mV;+;tak;nie;" +
                     newer.id);
        QVERIFY(lines[6].startsWith("05.03.2004;09:07:45;"));
        QVERIFY(lines[6].contains(";negatywny;3;300,50;300,00;0,50;0,40;0,05;mV;+;tak;tak;"));
    }

    // Every failure is one line in the programs' form, in Polish: no English of the system,
    // SQLite or Qt's database driver.
    void failures_data()
    {
        DataColumns<QStringList, QString, int, QString>("args", "history", "code", "message");
        QTest::addColumn<QString>("dataFolder");
        const QString none;
        DataRow("no command", QStringList{}, "", 2, "brak polecenia", none);
        DataRow("unknown command", QStringList{"drop"}, "", 2, "nieznane polecenie \"drop\"", none);
        DataRow("show without id", QStringList{"show"}, "", 2, "brak identyfikatora", none);
        DataRow("export without csv", QStringList{"export"}, "", 2, "brak opcji --csv", none);
        DataRow("meter without value", QStringList{"list", "--meter"}, "", 2,
                "brak wartości opcji --meter", none);
        DataRow("json for export", QStringList{"export", "--csv", "x.csv", "--json"}, "", 2,
                "nieznana opcja --json polecenia history export", none);
        DataRow("password in the address", QStringList{"list"}, "postgresql://jan:tajne@serwer/lab",
                1, "hasło nie może być częścią adresu", none);
        DataRow("password as an option of the address", QStringList{"list"},
                "postgresql://jan@serwer/lab?password=tajne", 1,
                "hasło nie może być częścią adresu", none);
        DataRow("server out of reach", QStringList{"list"}, "postgresql:///lab?host=/nonexistent",
                1, "nie można połączyć się z serwerem bazy danych", none);
        DataRow("csv into a missing folder", QStringList{"export", "--csv", "/nonexistent/h.csv"},
                "", 1,
                "nie zapisano historii sprawdzeń w pliku /nonexistent/h.csv: Folder docelowy nie "
                "istnieje.",
                none);
        DataRow("local database under a file", QStringList{"list"}, "", 1,
                ": Część ścieżki nie jest folderem.", "/dev/null/data");
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, history);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, dataFolder);
        const Result r = RunReport(args, history, dataFolder);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(InConsoleForm(r.err, "r718-report"), qPrintable(r.err));
        QVERIFY2(!r.err.contains("QPSQL"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestHistoryCli)
#include "tst_historycli.moc"
