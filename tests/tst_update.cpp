// Catalogue updates: the organisation signs with its tool, a server on loopback serves over HTTPS,
// and ORBA takes a newer set over whole or leaves its folder byte for byte as it was.
#include "app/Startup.h"
#include "app/TForm1.h"
#include "app/UserDataFolder.h"
#include "core/OrbaError.h"
#include "lists/ListGrid.h"
#include "output/ReportSource.h"
#include "settings/SettingsFile.h"
#include "settings/Tstat.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "update/CatalogueUpdate.h"
#include "update/Ed25519.h"
#include "update/Taktualisierung.h"
#include "update/UpdateInstaller.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace orba;
using orba::test::readFile;
using orba::test::WorkingDir;
using orba::test::writeFile;

namespace {

// Records of 17 fields with these signatures and titles.
QByteArray records(const QList<std::pair<QByteArray, QByteArray>>& media) {
    QByteArray text;
    for (const auto& [signature, title] : media)
        text += signature + '|' + title + QByteArray(15, '|') + "\r\n";
    return text;
}

const QByteArray kOldCatalogue =
    records({{"AB100", "Masken bauen"}, {"AB200", "Licht und Ton"}, {"AB300", "Spiel"}});
// AB100 moves, AB200 leaves, two media come.
const QByteArray kNewCatalogue = records(
    {{"CD400", "Neu eins"}, {"AB300", "Spiel"}, {"AB100", "Masken bauen"}, {"CD500", "Neu zwei"}});
const QString kForever = QStringLiteral("2099-01-01T00:00:00Z");
const QString kOldStand = QStringLiteral("2027-01-01T08:00:00Z");
const QString kNewStand = QStringLiteral("2027-02-01T09:30:00Z");

// What the organisation's tool printed; fatal when it ends otherwise than expected.
QString run(const QStringList& arguments, int exitCode = 0) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ORBA_BINARY_DIR "/bin/orbasign"), arguments);
    process.waitForFinished();
    const QString printed = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitCode() != exitCode)
        qFatal("orbasign: %s", qPrintable(printed));
    return printed;
}

long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void flipBit(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        qFatal("cannot open %s", qPrintable(path));
    QByteArray bytes = file.readAll();
    bytes[10] = char(bytes[10] ^ 1);
    file.seek(0);
    file.write(bytes);
}

// The files of the folder but the settings, which learn the highest stand taken, and the lock
// of updates.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : orba::test::filesUnder(folder))
        files.insert(name, readFile(QDir(folder).filePath(name)));
    files.remove("orbaw.ini");
    files.remove("aktualisierung.lck");
    return files;
}

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT

    orba::test::UpdateServer m_server;
    QTemporaryDir m_keys;
    QString m_secretKey = m_keys.filePath(QStringLiteral("demo.key"));
    QString m_publicKeyLine;

    // The organisation publishes a set with these files, signed with the demo key.
    void publish(const QByteArray& catalogue, const QString& stand,
                 const QByteArray& statistics = "01.02.2027\r\n") const {
        const QDir folder(m_server.folder());
        for (const QString& name : folder.entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        writeFile(folder.filePath("orb32.dat"), catalogue);
        writeFile(folder.filePath("stat.dat"), statistics);
        run({"signieren", m_secretKey, m_server.folder(), "--stand", stand, "--gueltig-bis",
             kForever});
    }

    // A list the organisation's tool would not sign: its catalogue alone, declared `size` long.
    void publishUnchecked(const QByteArray& catalogue, qint64 size, const QString& validUntil) {
        const QDir folder(m_server.folder());
        writeFile(folder.filePath("orb32.dat"), catalogue);
        PublishedFile file = PublishedFile::describe("orb32.dat", catalogue);
        file.size = size;
        const QByteArray list =
            UpdateManifest(QDateTime::fromString(kNewStand, Qt::ISODate), {file},
                           QDateTime::fromString(validUntil, Qt::ISODate))
                .text();
        const QByteArray key = decodeBase64Line(readFile(m_secretKey), ed25519::SecretKeySize);
        writeFile(folder.filePath(UpdateManifest::fileName), list);
        writeFile(folder.filePath(UpdateManifest::signatureName),
                  encodeBase64Line(ed25519::sign(list, key)));
    }

    // A school's folder as an earlier update of the given stand left it.
    void prepareSchool(const WorkingDir& dir, const QString& stand) const {
        dir.write("orb32.dat", kOldCatalogue);
        dir.write("stat.dat", "01.01.2027\r\n");
        dir.write("schlag.dat", "Masken\r\n");
        dir.write("info.rtf", "{\\rtf1 Neues}");
        dir.write("orbaw.ini", settingsText(m_server.address(), m_server.authority()));
        publish(kOldCatalogue, stand, "01.01.2027\r\n");
        for (const QString& name : {UpdateManifest::fileName, UpdateManifest::signatureName})
            QFile::copy(QDir(m_server.folder()).filePath(name), dir.file(name));
    }

    QByteArray settingsText(const QString& address, const QString& authority) const {
        return QStringLiteral(
                   "[Aktualisierung]\r\nAdresse=%1\r\n%2\r\n[mail]\r\nSMTP CA-Datei=%3\r\n")
            .arg(address, m_publicKeyLine, authority)
            .toUtf8();
    }

    // Runs an update of the working directory to its end: the message it ended with, or empty
    // when it was installed; "stopped" when `afterStep` stopped the swap like a dying program.
    static QString update(bool cancelWhenLoading = false,
                          const std::function<void(int)>& afterStep = {}) {
        SettingsFile settings("orbaw.ini");
        CatalogueUpdate update(UpdateSettings::read(settings), QDir::currentPath());
        update.setLimits({30000, 1024, 2000});
        QString message;
        bool ended = false;
        auto end = [&](const QString& text) {
            message = text;
            ended = true;
        };
        connect(&update, &CatalogueUpdate::offered, [&] { update.download(); });
        connect(&update, &CatalogueUpdate::progress, [&](const QString&, qint64 done) {
            if (cancelWhenLoading && done > 0)
                update.cancel();
        });
        connect(&update, &CatalogueUpdate::failed, end);
        connect(&update, &CatalogueUpdate::upToDate, end);
        connect(&update, &CatalogueUpdate::downloaded, [&] {
            try {
                update.install(settings, afterStep);
                end(QString());
            } catch (const OrbaError& e) {
                end(e.message());
            } catch (int) {
                end("stopped");
            }
        });
        update.check();
        if (!QTest::qWaitFor([&] { return ended; }, 20000))
            return QStringLiteral("no end");
        return message;
    }

private slots:
    void initTestCase() {
        m_publicKeyLine = run({"schluessel", "--demo", m_secretKey});
        // The demo settings carry the demo organisation's key.
        QVERIFY(SettingsFile(ORBA_SOURCE_DIR "/demo/orbaw.ini")
                    .readString("Aktualisierung", "Schluessel", {}) ==
                m_publicKeyLine.section(QLatin1Char('='), 1));
    }

    void cleanup() { m_server.failNothing(); }

    void whatIsNotANewerSignedSetLeavesTheFolderAsItWas_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("one bit of the list") << "list"
                                             << "Unterschrift der Aktualisierung ist ungültig";
        QTest::newRow("one bit of the signature") << "signature"
                                                  << "Unterschrift der Aktualisierung ist ungültig";
        QTest::newRow("one bit of the catalogue")
            << "catalogue"
            << "orb32.dat stimmt nicht mit der unterschriebenen Liste";
        QTest::newRow("an older set replayed") << "older"
                                               << "älter als Ihr Katalog";
        QTest::newRow("the same set again") << "same"
                                            << "Ihr Katalog ist auf dem neuesten Stand";
        for (const auto& [row, fault, said] :
             {std::tuple{"an expired list", "expired", "galt nur bis 01.11.2026"},
              {"an empty catalogue", "empty", "ist kein Katalog: er enthält keinen"},
              {"an endless body", "endlos", "ist größer, als die unterschriebene Liste"},
              {"a slow server", "schleichen", "zu langsam (weniger als 1 kB in 2 Sekunden)"},
              {"a gzip bomb", "bombe", "schickt aktualisierung.dat gepackt"},
              {"a list over 64 KiB", "huge", "vom Server 127.0.0.1 ist größer als 64 kB"},
              {"a password, port 99999", "port", "lehrer@127.0.0.1:99999/\" in orbaw.ini nennt"}})
            QTest::newRow(row) << QString(fault) << QString(said);
        QTest::newRow("a truncated download") << "kurz"
                                              << "orb32.dat kam nicht vollständig an";
        QTest::newRow("a server error") << "fehler"
                                        << "meldet beim Abruf von orb32.dat einen Fehler (HTTP 500";
        QTest::newRow("cancelled while loading") << "haengen"
                                                 << "Die Aktualisierung wurde abgebrochen.";
        QTest::newRow("no server") << "dead"
                                   << "Keine Verbindung zum Server 127.0.0.1";
        QTest::newRow("a certificate not trusted")
            << "untrusted"
            << "nicht mit einem vertrauenswürdigen Zertifikat";
        QTest::newRow("an old file that cannot step aside") << "stuck"
                                                            << "kann nicht erstellt werden";
    }
    void whatIsNotANewerSignedSetLeavesTheFolderAsItWas() {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        const WorkingDir dir;
        prepareSchool(dir, kOldStand);
        const QDir served(m_server.folder());
        if (fault == "same")
            publish(kOldCatalogue, kOldStand, "01.01.2027\r\n");
        else
            publish(kNewCatalogue, fault == "older" ? "2026-12-01T00:00:00Z" : kNewStand);
        if (fault == "list")
            flipBit(served.filePath(UpdateManifest::fileName));
        else if (fault == "signature") {
            QByteArray signature =
                QByteArray::fromBase64(readFile(served.filePath(UpdateManifest::signatureName)));
            signature[10] = char(signature[10] ^ 1);
            writeFile(served.filePath(UpdateManifest::signatureName), signature.toBase64());
        } else if (fault == "catalogue")
            flipBit(served.filePath("orb32.dat"));
        else if (fault == "expired")
            publishUnchecked(kNewCatalogue, kNewCatalogue.size(), "2026-11-01T00:00:00Z");
        else if (fault == "empty")
            publishUnchecked({}, 0, kForever);
        else if (fault == "endlos") {
            publishUnchecked(kNewCatalogue, 100'000'000, kForever);
            m_server.fail("orb32.dat", fault);
        } else if (fault == "huge")
            writeFile(served.filePath(UpdateManifest::fileName), QByteArray(70000, '#'));
        else if (fault == "port")
            dir.write("orbaw.ini", settingsText("https://lehrer:Geheim99@127.0.0.1:99999/", {}));
        else if (fault == "bombe")
            m_server.fail(UpdateManifest::fileName, fault);
        else if (fault == "kurz" || fault == "fehler" || fault == "haengen" ||
                 fault == "schleichen")
            m_server.fail("orb32.dat", fault);
        else if (fault == "dead")
            dir.write("orbaw.ini",
                      settingsText(
                          QStringLiteral("https://127.0.0.1:%1/").arg(orba::test::deadPort()), {}));
        else if (fault == "untrusted")
            dir.write("orbaw.ini", settingsText(m_server.address(), {}));
        else if (fault == "stuck")
            QDir(dir.path()).mkpath("stat.dat.alt/belegt");
        const QMap<QString, QByteArray> before = contents(dir.path());
        [[maybe_unused]] const long peakBefore = peakMemoryKb();

        const QString message = update(fault == "haengen");
        QVERIFY2(message.contains(said), qPrintable(message));
        QVERIFY(!message.contains("Geheim99"));
        // Nothing is held in memory whole, whatever the server sends. AddressSanitizer keeps
        // freed memory back for its checks, so that the growth says nothing there.
#ifndef ORBA_SANITIZED
        QCOMPARE_LT(peakMemoryKb() - peakBefore, 50000);
#endif
        QCOMPARE(contents(dir.path()), before);
    }

    // What differs from the signed list is fetched, whatever the stand; a link placed as a new
    // file is never followed.
    void whatDiffersIsFetchedAndNothingElseIsWritten_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the same set, the catalogue cut short") << "cut";
        QTest::newRow("the new catalogue a link to the user list") << "benu.dat";
        QTest::newRow("the new catalogue a link out of the folder") << "outside";
    }
    void whatDiffersIsFetchedAndNothingElseIsWritten() {
        QFETCH(QString, how);
        const WorkingDir dir;
        prepareSchool(dir, kOldStand);
        const QTemporaryDir outside;
        const QString target = how == "outside" ? outside.filePath("fremd.txt") : dir.file(how);
        writeFile(target, "Eigenes\r\n");
        QFile::link(target, dir.file("orb32.dat.neu"));
        if (how == "cut")
            dir.write("orb32.dat", kOldCatalogue.first(20));
        else
            publish(kNewCatalogue, kNewStand);

        QCOMPARE(update(), QString());
        QCOMPARE(dir.read("orb32.dat"), how == "cut" ? kOldCatalogue : kNewCatalogue);
        QCOMPARE(readFile(target), "Eigenes\r\n");
    }

    // Stopped after any step of its swap, an update is whole at the next start: all new from
    // the moment its journal is on the disk, all old before. The list follows its media.
    void aSwapStoppedAtAnyStepIsFinishedAtTheNextStart_data() {
        QTest::addColumn<int>("step");
        for (int step = 0; step <= 11; ++step)
            QTest::addRow("after step %d", step) << step;
    }
    void aSwapStoppedAtAnyStepIsFinishedAtTheNextStart() {
        QFETCH(int, step);
        const WorkingDir dir;
        prepareSchool(dir, kOldStand);
        dir.write("orba.lst", "AB 100|Masken bauen|0\r\n");
        publish(kNewCatalogue, kNewStand);
        QCOMPARE(update(false,
                        [step](int done) {
                            if (done == step)
                                throw step;
                        }),
                 "stopped");

        const orba::test::MessageWatch messages;
        const auto session = startUp();
        QCOMPARE(messages.texts(), QStringList());
        const bool taken = step > 0;
        QCOMPARE(dir.read("orb32.dat"), taken ? kNewCatalogue : kOldCatalogue);
        QCOMPARE(dir.read("stat.dat"), taken ? "01.02.2027\r\n" : "01.01.2027\r\n");
        QCOMPARE(UpdateManifest::standIn(dir.path()),
                 QDateTime::fromString(taken ? kNewStand : kOldStand, Qt::ISODate));
        QCOMPARE(orba::test::filesUnder(dir.path()),
                 QStringList({"aktualisierung.dat", "aktualisierung.lck", "aktualisierung.sig",
                              "info.rtf", "orb32.dat", "orba.lst", "orbaw.ini", "schlag.dat",
                              "stat.dat"}));
        QCOMPARE(session->mainWindow().StringGrid3->rowIndex(1), taken ? 2 : 0);
    }

    // A second copy of ORBA in the folder leaves the update of the first one alone, at its start
    // and when it is asked to update as well.
    void anUpdateInProgressIsLeftToItsCopy_data() {
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("swapping");
        QTest::newRow("a start while loading") << true << false;
        QTest::newRow("a start while swapping") << true << true;
        QTest::newRow("an update while loading") << false << false;
    }
    void anUpdateInProgressIsLeftToItsCopy() {
        QFETCH(bool, start);
        QFETCH(bool, swapping);
        const WorkingDir dir;
        prepareSchool(dir, kOldStand);
        dir.write("orb32.dat.neu", swapping ? kNewCatalogue : kNewCatalogue.first(30));
        if (swapping)
            dir.write("aktualisierung.jnl", "ORBA-Tausch 1\r\norb32.dat\r\n");
        const UpdateLock first(dir.path());
        const QMap<QString, QByteArray> before = contents(dir.path());
        const orba::test::MessageWatch messages;
        if (start)
            QVERIFY(startUp());
        else
            QVERIFY(update().startsWith("Ein anderes ORBA-Fenster aktualisiert gerade"));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(contents(dir.path()), before);
    }

    void aNewerSetIsTakenOverAndTheListsFindTheirMediaAgain() {
        const WorkingDir dir;
        prepareSchool(dir, kOldStand);
        dir.write("orba.lst",
                  "AB 100|Masken bauen|0\r\nAB 200|Licht und Ton|1\r\nAB 300|Spiel|2\r\n");
        const auto session = startUp();
        TForm1& m = session->mainWindow();
        QCOMPARE(m.Optionen1->actions().constLast(), m.Katalogaktualisieren1);
        QVERIFY(m.Katalogaktualisieren1->isVisible());
        QTest::mouseClick(m.SpeedButton1, Qt::LeftButton);
        for (int row : {2, 3}) {
            m.StringGrid1->selectRow(row);
            m.BitBtn1->click();
        }
        publish(kNewCatalogue, kNewStand);

        // A first try is cancelled in its window, the second goes through.
        m_server.fail("orb32.dat", "haengen");
        m.Katalogaktualisieren1->trigger();
        auto* window = m.findChild<Taktualisierung*>();
        QTRY_VERIFY_WITH_TIMEOUT(window->ProgressBar1->value() > 0, 20000);
        orba::test::ModalSeen seen;
        orba::test::clickInNextModal("OK", &seen);
        window->BitBtn1->click();
        QVERIFY(seen.text.startsWith("Die Aktualisierung wurde abgebrochen."));
        QVERIFY(!window->isVisible());
        m_server.failNothing();

        seen = {};
        orba::test::clickInNextModal("OK", &seen);
        m.Katalogaktualisieren1->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 20000);
        QCOMPARE(seen.text,
                 "Die Aktualisierung mit dem Stand " +
                     standText(QDateTime::fromString(kNewStand, Qt::ISODate)) +
                     " ist übernommen.\n2 Medien sind neu, 1 Medium ist entfallen.\n"
                     "Die Trefferliste ist geleert; bitte suchen Sie neu.\n"
                     "1 Medium Ihrer privaten Liste ist nicht mehr im Katalog. Es bleibt "
                     "durchgestrichen in der Liste, kann aber nicht bestellt werden.\n"
                     "Nicht mehr im Katalog und darum aus dem Bestellkorb genommen: AB 200.");
        QCOMPARE(dir.read("orb32.dat"), kNewCatalogue);
        QCOMPARE(dir.read("stat.dat"), QByteArray("01.02.2027\r\n"));
        QCOMPARE(m.statusPanelText(3), "2 neu, 1 entfallen");
        QCOMPARE(session->forms().stat->Label2->text(), "01.02.2027");
        QVERIFY(!m.StringGrid1->hasEntries());
        QCOMPARE(m.StringGrid2->rowCount(), 2);
        QCOMPARE(m.StringGrid2->cell(0, 1), "AB 300");
        QCOMPARE(m.StringGrid2->rowIndex(1), 1);
        QCOMPARE(
            dir.read("orba.lst"),
            QByteArray("AB 100|Masken bauen|2\r\nAB 200|Licht und Ton|-1\r\nAB 300|Spiel|1\r\n"));
        QVERIFY(m.StringGrid3->model()->index(1, 0).data(Qt::FontRole).value<QFont>().strikeOut());

        // The medium that left can be neither printed nor ordered.
        m.SelectPage(1);
        QCOMPARE(m.reportSource()->recordCount(), 1 + 2);
        m.StringGrid3->selectRow(2);
        seen = {};
        orba::test::clickInNextModal("OK", &seen);
        m.BitBtn8->click();
        QCOMPARE(seen.text, "Medium ist nicht mehr im Katalog und kann nicht bestellt werden");
        QCOMPARE(m.StringGrid2->rowCount(), 2);

        // Without the folder's list, the settings still know the stand taken.
        QFile::remove(dir.file(UpdateManifest::fileName));
        publish(kOldCatalogue, kOldStand);
        seen = {};
        orba::test::clickInNextModal("OK", &seen);
        m.Katalogaktualisieren1->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 20000);
        QVERIFY2(seen.text.contains("älter als Ihr Katalog"), qPrintable(seen.text));
    }

    void withoutAnAddressNothingIsOffered() {
        const WorkingDir dir;
        dir.write("orb32.dat", kOldCatalogue);
        const orba::test::MessageWatch missingFiles;
        const auto session = startUp();
        QVERIFY(!session->mainWindow().Katalogaktualisieren1->isVisible());
    }

    // Switched on, the look at start-up asks before it loads, and looks once a day.
    void theLookAtStartUpAsksOnceADay() {
        const WorkingDir dir;
        prepareSchool(dir, kOldStand);
        SettingsFile settings("orbaw.ini");
        settings.writeInteger("Aktualisierung", "beimStart", 1);
        settings.writeString("Aktualisierung", "letztePruefung",
                             QDate::currentDate().addDays(-1).toString(Qt::ISODate));
        publish(kNewCatalogue, kNewStand);
        // The menu shows a look in progress.
        m_server.fail(UpdateManifest::fileName, "haengen");
        auto session = startUp();
        auto* window = session->mainWindow().findChild<Taktualisierung*>();
        QVERIFY(!window->isVisible());
        session->mainWindow().Katalogaktualisieren1->trigger();
        QVERIFY(window->isVisible());
        session.reset();
        m_server.failNothing();

        orba::test::ModalSeen seen;
        orba::test::clickInNextModal("Nein", &seen);
        session = startUp();
        QTRY_VERIFY_WITH_TIMEOUT(seen.shown, 20000);
        QVERIFY2(seen.text.endsWith("Jetzt herunterladen?"), qPrintable(seen.text));
        QCOMPARE(dir.read("orb32.dat"), kOldCatalogue);
        QCOMPARE(SettingsFile("orbaw.ini").readString("Aktualisierung", "letztePruefung", {}),
                 QDate::currentDate().toString(Qt::ISODate));
        session.reset();
        session = startUp();
        QCOMPARE(session->mainWindow().findChild<CatalogueUpdate*>(), nullptr);
    }

    // The organisation's tool writes the list it read; the stand must survive to the millisecond.
    void aListWrittenReadsAsTheListRead_data() {
        QTest::addColumn<QString>("stand");
        QTest::newRow("UTC") << "2027-02-01T09:30:00Z";
        QTest::newRow("milliseconds") << "2027-02-01T09:30:00.123Z";
        QTest::newRow("an offset") << "2027-02-01T10:30:00+01:00";
    }
    void aListWrittenReadsAsTheListRead() {
        QFETCH(QString, stand);
        const UpdateManifest list =
            UpdateManifest::parse("ORBA-Aktualisierung 1\r\nStand=" + stand.toLatin1() +
                                  "\r\norb32.dat|3|" + QByteArray(64, 'a') + "\r\n");
        const UpdateManifest again = UpdateManifest::parse(list.text());
        QCOMPARE(again.stand(), QDateTime::fromString(stand, Qt::ISODate));
        QCOMPARE(again.text(), list.text());
    }

    // Whatever put a new catalogue in the folder, each entry of the private list leads to its own
    // medium at the next start, is marked while the catalogue lacks it, and comes back.
    void theListFindsItsMediaBySignatureAtStart_data() {
        QTest::addColumn<bool>("userFolder");
        QTest::newRow("a catalogue copied in") << false;
        QTest::newRow("a package update of the per-user folder") << true;
    }
    void theListFindsItsMediaBySignatureAtStart() {
        QFETCH(bool, userFolder);
        const QByteArray second = records(
            {{"WB034", "Theater mit Senioren"}, {"AB100", "Masken bauen"}, {"AB300", "Spiel neu"}});
        const QByteArray saved =
            "AB 100|Masken bauen|0\r\nAB 200|Licht und Ton|1\r\nAB 300|Spiel|2\r\n";
        const WorkingDir dir;
        const QTemporaryDir installed;
        const orba::test::MessageWatch missingFiles;
        dir.write("orb32.dat", kOldCatalogue);
        dir.write("orba.lst", saved);
        writeFile(installed.filePath("orb32.dat"), kOldCatalogue);
        UserDataFolder(installed.path(), dir.path()).update();
        writeFile(installed.filePath("orb32.dat"), second);
        if (userFolder)
            UserDataFolder(installed.path(), dir.path()).update();
        else
            dir.write("orb32.dat", second);

        auto session = startUp();
        const ListGrid& list = *session->mainWindow().StringGrid3;
        QCOMPARE(list.rowIndex(1), 1);
        QCOMPARE(list.rowIndex(2), ListGrid::NotInCatalogue);
        QCOMPARE(dir.read("orba.lst"),
                 "AB 100|Masken bauen|1\r\nAB 200|Licht und Ton|-1\r\nAB 300|Spiel neu|2\r\n");
        session.reset();
        dir.write("orb32.dat", kOldCatalogue);
        session = startUp();
        QCOMPARE(dir.read("orba.lst"), saved);
    }

    void theToolSignsOnlyACatalogue_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("an empty one") << "";
        QTest::newRow("short records") << "AB100|Masken bauen|\r\n";
        QTest::newRow("a link out of the folder") << "link";
        QTest::newRow("a folder") << "folder";
    }
    void theToolSignsOnlyACatalogue() {
        QFETCH(QString, catalogue);
        const QTemporaryDir folder;
        const QString path = folder.filePath("orb32.dat");
        if (catalogue == "link")
            QFile::link(ORBA_SOURCE_DIR "/demo/orb32.dat", path);
        else if (catalogue == "folder")
            QDir(folder.path()).mkdir("orb32.dat");
        else
            writeFile(path, catalogue.toLatin1());
        // "… ist kein Katalog: …" or "… ist keine Datei des Ordners …"
        const QString printed = run({"signieren", m_secretKey, folder.path()}, 1);
        QVERIFY2(printed.startsWith("orbasign: orb32.dat ist kein"), qPrintable(printed));
        QVERIFY(!QFile::exists(folder.filePath(UpdateManifest::fileName)));
    }

    // A list names the program's data files only: no settings, no user files, nothing outside.
    void theSignedListNamesOnlyPublishedFiles() {
        QByteArray text = "ORBA-Aktualisierung 1\r\nStand=" + kNewStand.toLatin1() + "\r\n";
        for (const char* name :
             {"orb32.dat", "orbaw.ini", "orba.lst", "../stat.dat", "html/index.htm", "SCHLAG.DAT"})
            text += QByteArray(name) + "|3|" + QByteArray(64, 'a') + "\r\n";
        const QList<PublishedFile> files = UpdateManifest::parse(text).files();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].name, "orb32.dat");
    }

    // Last: it leaves the test in a mount namespace of its own.
    void aFullDiskIsSaidBeforeLoadingAndTheOldFilesStay() {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            QSKIP("no right to mount a small file system");
        const QTemporaryDir disk;
        QVERIFY(mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", 0,
                      "size=64k") == 0);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(disk.path());
        writeFile("orb32.dat", kOldCatalogue);
        writeFile("orbaw.ini", settingsText(m_server.address(), m_server.authority()));
        publish(kNewCatalogue.repeated(1000), kNewStand);
        const QString message = update();
        QVERIFY2(message.startsWith("Auf dem Datenträger ist nicht genug Platz"),
                 qPrintable(message));
        QCOMPARE(readFile("orb32.dat"), kOldCatalogue);
        QCOMPARE(QDir().entryList(QDir::Files),
                 QStringList({"aktualisierung.lck", "orb32.dat", "orbaw.ini"}));
        QDir::setCurrent(previous);
        umount(QFile::encodeName(disk.path()).constData());
    }
};

ORBA_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
