// SPDX-License-Identifier: MIT
// r718-report history on the local database: the list (text and JSON, filtered by meter), one
// check (by its id or a unique beginning of it), the CSV for Polish spreadsheets (never written
// onto the database), and the exit codes of bad arguments and of a database that cannot be
// used.

#include "ConsoleForm.h"
#include "DataRows.h"
#include "HistoryTestData.h"

#include "core/history/DueDates.h"
#include "core/history/HistoryCsv.h"
#include "core/history/HistoryDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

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
    CheckRecord firstExceeds;
    CheckRecord formula;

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
        firstExceeds = SampleCheck("Omomierz", "O/1",
                                   QDateTime::fromString("2003-01-01T08:00:00+01:00", Qt::ISODate),
                                   firstPointExceeds);
        firstExceeds.id = "abcdef12-0000-4000-8000-000000000001";
        // Texts a spreadsheet would take for formulas; a sensor text whose only special
        // character is the separator.
        formula = SampleCheck("=HYPERLINK(\"http://zly.example\")", "@SUMA(1)",
                              QDateTime::fromString("2002-01-01T08:00:00+01:00", Qt::ISODate));
        formula.id = "abcdef12-1111-4000-8000-000000000002";
        formula.sensorText = "Czujnik: K (NiCr-NiAl); [To=23.0 °C]";
        formula.user = "-technik";
        HistoryDatabase db(HistoryConfig{});
        QCOMPARE(db.Record({older, newer, other, firstExceeds, formula}).error, QString());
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
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[0]["id"].toString(), other.id);
        QCOMPARE(all[2]["checkedAt"].toString(), "2004-03-05T09:07:45+01:00");
        QCOMPARE(all[2]["passed"].toBool(), false);
        // The first point exceeds, the last does not: the check is negative.
        QCOMPARE(all[3]["id"].toString(), firstExceeds.id);
        QCOMPARE(all[3]["verdict"].toString(), "negatywny");
    }

    void show()
    {
        Result r = RunReport({"show", older.id, "--json"});
        QCOMPARE(r.code, 0);
        // The record as the queue keeps it, with its link's hash and its notes (none yet).
        QJsonObject shown = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(shown.take("chainHash").toString()).hasMatch());
        QCOMPARE(shown.take("notes").toArray(), QJsonArray());
        QCOMPARE(shown, RecordToJson(older));
        r = RunReport({"show", older.id});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("Data: 05.03.2004 09:07:45") && r.out.contains("0.50*") &&
                     r.out.contains("Klasa: 0.1% zakresu"),
                 qPrintable(r.out));
        r = RunReport({"show", "no-such-check"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "r718-report: nie ma sprawdzenia o identyfikatorze no-such-check.\n");
    }

    // An id may be shortened to a beginning of 8 characters or more that no other id shares.
    void showByABeginningOfTheId_data()
    {
        DataColumns<QString, int, QString>("id", "code", "result");
        DataRow("8 characters of one id", older.id.left(8), 0, "Sprawdzenie: " + older.id);
        DataRow("a longer beginning", firstExceeds.id.left(30), 0,
                "Sprawdzenie: " + firstExceeds.id);
        DataRow("shared by two ids", QString("abcdef12"), 1,
                "r718-report: identyfikator abcdef12 nie jest jednoznaczny: tak zaczynają się "
                "identyfikatory " +
                    firstExceeds.id + ", " + formula.id + "; podaj dłuższy początek.\n");
        DataRow("shorter than 8", older.id.left(7), 1,
                "r718-report: nie ma sprawdzenia o identyfikatorze " + older.id.left(7) +
                    " (początek identyfikatora musi mieć co najmniej 8 znaków).\n");
    }
    void showByABeginningOfTheId()
    {
        QFETCH(QString, id);
        QFETCH(int, code);
        QFETCH(QString, result);
        const Result r = RunReport({"show", id});
        QCOMPARE(r.code, code);
        if (code == 0)
            QVERIFY2(r.out.startsWith(result + "\n"), qPrintable(r.out));
        else
            QCOMPARE(r.err, result);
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
        QVERIFY(lines[0].endsWith(";Identyfikator sprawdzenia;Komputer;Użytkownik;Reguła "
                                  "decyzyjna;Niepewność U;TUR;Stwierdzenie;TUR poniżej progu"));
        QCOMPARE(lines[0].count(';'), 27);
        // Newest first; texts quoted where needed; numbers with a decimal comma, unquoted.
        QCOMPARE(lines[1],
                 "05.03.2005;10:00:00;\"V-640; \"\"nowy\"\"\";12;Metoda dokładnej nastawy;400;mV;;"
                 "Klasa: 0.1% zakresu;pozytywny;1;99,95;100,00;-0,05;0,40;0,05;mV;+;tak;nie;" +
                     newer.id + ";stanowisko-1;technik;Prosta akceptacja;0,058;6,9;zgodny;nie");
        QVERIFY(lines[6].startsWith("05.03.2004;09:07:45;"));
        QVERIFY(lines[6].contains(";negatywny;3;300,50;300,00;0,50;0,40;0,05;mV;+;tak;tak;"));
        QVERIFY(lines[6].endsWith(";Prosta akceptacja;0,058;6,9;niezgodny;nie"));
    }

    // Written as the checks are read, the whole history comes out as the table and the JSON
    // list made whole in memory: every check newest first, each with its points in order.
    void streamedAsWholeDocuments()
    {
        const QString path = dir.filePath("all.csv");
        Result r = RunReport({"export", "--csv", path});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.endsWith(" (5 sprawdzeń).\n"), qPrintable(r.out));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), HistoryCsv({other, newer, older, firstExceeds, formula}));

        r = RunReport({"list", "--json"});
        QCOMPARE(r.code, 0);
        const QJsonDocument json = QJsonDocument::fromJson(r.out.toUtf8());
        QCOMPARE(json.array().size(), 5);
        QCOMPARE(r.out.toUtf8(), json.toJson(QJsonDocument::Indented));
        r = RunReport({"list", "--json", "--meter", "nothing like it"});
        QCOMPARE(r.out.toUtf8(), QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
    }

    // Texts that begin as a formula would get an apostrophe and stay texts; numbers stay
    // numbers; a text with the separator is quoted.
    void csvTextsNeverFormulas()
    {
        const QString path = dir.filePath("formula.csv");
        QCOMPARE(RunReport({"export", "--csv", path, "--meter", "@SUMA"}).code, 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 1 + 3 + 1);
        QCOMPARE(lines[1],
                 "01.01.2002;08:00:00;\"'=HYPERLINK(\"\"http://zly.example\"\")\";'@SUMA(1);"
                 "Metoda dokładnej nastawy;400;mV;\"Czujnik: K (NiCr-NiAl); [To=23.0 °C]\";"
                 "Klasa: 0.1% zakresu;pozytywny;1;100,05;100,00;0,05;0,40;0,05;mV;+;tak;nie;" +
                     formula.id.toUtf8() +
                     ";stanowisko-1;'-technik;Prosta akceptacja;0,058;6,9;zgodny;nie\r");
    }

    // A number text with a line break after it is a text: quoted, its row stays one row.
    void numberWithALineBreakStaysInItsField()
    {
        CheckRecord c = older;
        c.points = {c.points[0]};
        c.points[0].reading = "100.05\n";
        const QByteArray row = HistoryCsvRows(c);
        QVERIFY2(row.contains(";\"100.05\n\";"), row.constData());
        QCOMPARE(row.count("\r\n"), 1);
    }

    // An export onto a file of the database is refused, whatever name leads there, and the
    // history stays as it was.
    void csvNeverOntoTheDatabase_data()
    {
        QTest::addColumn<QString>("output");
        const QString database = LocalHistoryPath();
        DataRow("the database", database);
        DataRow("its write-ahead log", database + "-wal");
        DataRow("its shared memory", database + "-shm");
        DataRow("its rollback journal", database + "-journal");
        DataRow("a symbolic link to it", dir.filePath("link.csv"));
        DataRow("a hard link of it", QFileInfo(database).absolutePath() + "/hard.csv");
    }
    void csvNeverOntoTheDatabase()
    {
        QFETCH(QString, output);
        const QString database = LocalHistoryPath();
        if (output.endsWith("link.csv"))
            QVERIFY(QFile::link(database, output));
        else if (output.endsWith("hard.csv"))
            QCOMPARE(::link(QFile::encodeName(database).constData(),
                            QFile::encodeName(output).constData()),
                     0);
        const auto unlink = qScopeGuard([&output] {
            if (output.endsWith("link.csv") || output.endsWith("hard.csv"))
                QFile::remove(output);
        });
        const Result r = RunReport({"export", "--csv", output});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "r718-report: nie zapisano historii sprawdzeń w pliku " + output +
                            ": To jest plik bazy danych historii sprawdzeń.\n");
        const Result list = RunReport({"list"});
        QCOMPARE(list.code, 0);
        QVERIFY2(list.out.endsWith("Sprawdzeń: 5\n"), qPrintable(list.out + list.err));
    }

    // A mark and a note are rows of their own, under the check in `show`; the check stays as it
    // was and the chain holds them both.
    void notesShownUnderTheCheck()
    {
        {
            HistoryDatabase db(HistoryConfig{});
            QString error;
            HistoryStore* store = db.Store(&error);
            QVERIFY2(store, qPrintable(error));
            CheckNote note = CheckNote::New(other.id, CheckMark::AsLeft, "wyregulowano zero");
            note.notedAt = QDateTime::fromString("2006-01-02T09:30:00+01:00", Qt::ISODate);
            note.user = "kierownik";
            note.computer = "stanowisko-2";
            QCOMPARE(store->AddNote(note), QString());
            QCOMPARE(store->AddNote(CheckNote::New(other.id, CheckMark::None, "")), QString());
            // A note on a check that is not in this database is refused.
            QVERIFY(store->AddNote(CheckNote::New("nie-ma", CheckMark::AsFound, "x"))
                        .contains("nie ma go w bazie danych"));
        }
        Result r = RunReport({"show", other.id});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains("\nUwagi:\n  02.01.2006 09:30:00, kierownik (stanowisko-2): po "
                                "regulacji (as left) – wyregulowano zero\n"),
                 qPrintable(r.out));
        r = RunReport({"show", other.id, "--json"});
        QJsonObject shown = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(shown.take("notes").toArray().size(), 2);
        shown.remove("chainHash");
        QCOMPARE(shown, RecordToJson(other)); // the check itself unchanged
        r = RunReport({"verify"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("Łańcuch historii jest zgodny: 7 zapisów"), qPrintable(r.out));
    }

    // The lab's weekly list: meters whose last check plus their interval is past or within the
    // days asked, on records with back-dated times; the newest interval of a meter holds, the
    // last check of a meter counts, a meter without an interval is never listed.
    void dueList()
    {
        QTemporaryDir data;
        const QString path = data.filePath("Modrex/r718/history.sqlite");
        const QDate today = QDate::currentDate();
        auto daysAgo = [&](int n) { return QDateTime(today.addDays(-n), QTime(10, 0)); };
        {
            HistoryDatabase db(HistoryConfig{}, path);
            QCOMPARE(db.Record({SampleCheck("Po terminie", "A/1", daysAgo(760)),
                                SampleCheck("Po terminie", "A/1", daysAgo(400)),
                                SampleCheck("Wkrótce", "B/2", daysAgo(355)),
                                SampleCheck("Później", "C/3", daysAgo(100)),
                                SampleCheck("Bez okresu", "D/4", daysAgo(2000)),
                                SampleCheck("Zmieniony", "E/5", daysAgo(200))})
                         .error,
                     QString());
            QString error;
            HistoryStore* store = db.Store(&error);
            QVERIFY2(store, qPrintable(error));
            for (auto [name, number, months] :
                 {std::tuple{"Po terminie", "A/1", 12}, std::tuple{"Wkrótce", "B/2", 12},
                  std::tuple{"Później", "C/3", 12}, std::tuple{"Zmieniony", "E/5", 24},
                  std::tuple{"Zmieniony", "E/5", 6}}) {
                MeterInterval interval = MeterInterval::New(name, number, months);
                QCOMPARE(store->AddInterval(interval), QString());
                QTest::qWait(2); // each setting later than the one before
            }
        }
        auto left = [&](int ago, int months) {
            return int(today.daysTo(daysAgo(ago).date().addMonths(months)));
        };
        const int a = left(400, 12);
        const int e = left(200, 6);
        const int b = left(355, 12);
        QVERIFY(a < e && e < 0 && b > 0 && b <= 30);

        Result r = RunReport({"due"}, "local", data.path());
        QCOMPARE(r.code, 0);
        const QRegularExpression gap("\\s{2,}");
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].split(gap), QStringList({"Nazwa miernika", "Numer miernika",
                                                   "Ostatnie sprawdzenie", "Okres (mies.)",
                                                   "Termin", "Stan"}));
        QCOMPARE(lines[1].split(gap),
                 QStringList({"Po terminie", "A/1", daysAgo(400).toString("dd.MM.yyyy HH:mm:ss"),
                              "12", daysAgo(400).date().addMonths(12).toString("dd.MM.yyyy"),
                              QString("po terminie %1 dni").arg(-a)}));
        QVERIFY(lines[2].startsWith("Zmieniony  "));
        QVERIFY(lines[2].contains("  6  "));
        QVERIFY2(lines[3].startsWith("Wkrótce  ") && lines[3].endsWith(QString("za %1 dni").arg(b)),
                 qPrintable(lines[3]));
        QCOMPARE(lines[4], "Do sprawdzenia (po terminie albo w ciągu 30 dni): 3");

        r = RunReport({"due", "--days", "300", "--json"}, "local", data.path());
        QCOMPARE(r.code, 0);
        const QJsonArray due = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(due.size(), 4);
        QCOMPARE(due[0]["meterName"].toString(), "Po terminie");
        QCOMPARE(due[0]["daysLeft"].toInt(), a);
        QCOMPARE(due[0]["overdue"].toBool(), true);
        QCOMPARE(due[0]["intervalMonths"].toInt(), 12);
        QCOMPARE(due[0]["dueOn"].toString(), daysAgo(400).date().addMonths(12).toString(Qt::ISODate));
        QCOMPARE(due[3]["meterNumber"].toString(), "C/3");
        QCOMPARE(due[3]["daysLeft"].toInt(), left(100, 12));
        QCOMPARE(due[3]["overdue"].toBool(), false);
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
        DataRow("backup without a file", QStringList{"backup"}, "", 2, "brak nazwy pliku kopii",
                none);
        DataRow("days not a number", QStringList{"due", "--days", "tydzień"}, "", 2,
                "liczba dni w opcji --days musi być liczbą od 0 do 3660, a jest \"tydzień\"",
                none);
        DataRow("json and csv at once", QStringList{"due", "--json", "--csv"}, "", 2,
                "opcje --json i --csv wykluczają się", none);
        DataRow("backup of a server's history", QStringList{"backup", "kopia.sqlite"},
                "postgresql://jan@serwer/lab", 1,
                "historia sprawdzeń jest na serwerze bazy danych postgresql://jan@serwer:5432/lab. "
                "Jej kopię zapasową robi administrator serwera programem pg_dump (np. pg_dump -Fc "
                "-f historia.dump lab).",
                none);
        DataRow("backup onto the database", QStringList{"backup", LocalHistoryPath()}, "", 1,
                "nie zapisano kopii historii sprawdzeń w pliku " + LocalHistoryPath() +
                    ": To jest plik bazy danych historii sprawdzeń.",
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
