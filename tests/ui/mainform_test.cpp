// The game table as a player meets it: real widgets, a scripted random
// source, a sound player that only remembers what it was asked, and the chain
// of play in virtual time.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "DataFiles.h"
#include "Fonts.h"
#include "HelpViewer.h"
#include "Hint.h"
#include "MessageBoxAnswerer.h"
#include "PreferencesFile.h"
#include "SEISEKI.h"
#include "SettingsFile.h"
#include "StatisticsFile.h"
#include "StatisticsKeeper.h"
#include "StrategyBoard.h"
#include "TableFixture.h"
#include "Twips.h"
#include "dialogs/DialogTestKit.h"

using namespace koroda;

class MainFormTest : public QObject, public testing::TableFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void init() { SetUpTable(); }
    void cleanup() { TearDownTable(); }

    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void startsIdleWithTheSettingsRead();
    void menusAsTheTableGivesThem();
    void personPlaysATurnByClicks();
    void personPlaysToTheContinuePrompt();
    void computerStepsKeepTheirPauses();
    void computersPaceIsChosenAndRemembered();
    void choicesWhileAnotherGameHoldsThePreferences();
    void statisticsAreKeptAndShownFromTheGameMenu();
    void aStatisticsFileThatCannotBeReadSaysWhy_data();
    void aStatisticsFileThatCannotBeReadSaysWhy();
    void theStatisticsFileIsReadOnceTheTableIsDrawn();
    void statisticsOpenedBeforeTheFileIsReadShowItOnceItIs();
    void aResetWhileAnotherGameSaves_data();
    void aResetWhileAnotherGameSaves();
    void closingWhileAnotherGameSaves();
    void clicksOnAComputersDiceChangeNothing();
    void newGameDuringAComputersShakeDropsTheOldChain();
    void playersDialogDuringAComputersTurn();
    void soundMenuTogglesAndSilencesThrows();
    void enterPressesThrowOnlyWhenEnabled();
    void helpOpensBesideTheGameOrSaysItIsMissing();
    void closingWritesTheSettingsFile();
    void theWindowTakesWhatReadsTheGameWithIt();
    void aSaveThatFailsIsToldBeforeTheEnd();
    void aFileThatWasNotReadIsKeptAndSaysSo();

  private:
    void WriteIni(const QByteArray& bytes) { WriteSettingsFile(bytes); }
    // A two-seat file: seat 1 played as given, seat 2 by the computer.
    void TwoSeats(int kind1, int kind2, bool sound = true) { Seats({kind1, kind2}, sound); }
};

void MainFormTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("visible");
    auto row = [](const char* name, int l, int t, int w, int h, bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h) << visible;
    };
    row("lblMESSAGE1", 600, 600, 4335, 375);
    row("lblMESSAGE2", 600, 960, 4335, 375);
    row("Picture7", 840, 1560, 4095, 735);
    row("picTORI_0", 960, 1680, 495, 495);
    row("picTORI_5", 3960, 1680, 495, 495);
    row("picTORI00", 4440, 1680, 495, 495, false);
    row("picSAIME_0", 960, 2400, 495, 495, false);
    row("picSAI_0", 960, 2520, 495, 495);
    row("picSAI_5", 3960, 2520, 495, 495);
    row("picNOSAIME", 4680, 2520, 495, 495);
    row("lblMESSAGE3", 720, 3240, 4455, 375);
    row("Label1", 720, 4080, 975, 375);
    row("lblSYOUKEI", 1680, 4080, 855, 270);
    row("picCUP0", 3120, 4080, 1812, 1812);
    row("picCUP1", 3120, 3960, 1812, 1812, false);
    row("picCUP2", 3120, 3960, 1812, 1812, false);
    row("picCUP3", 3120, 4080, 1812, 1812, false);
    row("cmdSAIFURU", 1200, 4800, 1335, 495);
    row("cmdYAMETORI", 1200, 5520, 1335, 495);
    row("Text1", 5520, 600, 1455, 405);
    row("Text2", 7200, 600, 1455, 405);
    row("Text3", 5520, 3480, 1455, 405);
    row("Text4", 7200, 3480, 1455, 405);
    row("lstTOKTEN_0", 5520, 960, 1455, 1860);
    row("lstTOKTEN_1", 7200, 960, 1455, 1860);
    row("lstTOKTEN_2", 5520, 3840, 1455, 1860);
    row("lstTOKTEN_3", 7200, 3840, 1455, 1860);
}

void MainFormTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(bool, visible);
    auto* w = Find<QWidget>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->geometry(), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(w->isVisible(), visible);
    QCOMPARE(w->parentWidget()->size(), MAINFORM::ClientSize());
}

void MainFormTest::startsIdleWithTheSettingsRead() {
    WriteIni("0\r\n");
    MAINFORM& w = Window();
    QCOMPARE(w.windowTitle(), QString("Koroda Dice for Windows95"));
    QCOMPARE(MAINFORM::ClientSize(), QSize(623, 431));
    QCOMPARE(Find<QLabel>("lblKAISEN")->text(), QString("第 0回戦 "));
    QCOMPARE(Find<QLabel>("lblKAISEN")->pos(), TwipsRect(840, 120, 1, 1).topLeft());
    QCOMPARE(Find<QLabel>("Label3")->text(), QString("順番："));
    QCOMPARE(Find<QLabel>("lblSYOUKEI")->text(), QString("0"));
    QCOMPARE(Find<QLabel>("lblSOUKEI_2")->text(), QString("0"));
    QCOMPARE(Find<QLabel>("lblSOUKEI_3")->pos(), TwipsRect(7200, 5880, 1, 1).topLeft());
    QVERIFY(!Find<QPushButton>("cmdSAIFURU")->isEnabled());
    QVERIFY(!Find<QPushButton>("cmdYAMETORI")->isEnabled());
    QVERIFY(Find<QLabel>("lblMESSAGE1")->text().isEmpty());
    // A first line of 0 turns the sound off, and the menu shows it.
    QCOMPARE(m_settings.SoundOn, kFalse);
    QVERIFY(!Find<QAction>("mnuSOUND")->isChecked());
    QCOMPARE(m_settings.PlayerName[1], std::string("あなた"));
    // Resizing moves nothing.
    const QRect before = Find<QWidget>("picSAI_3")->geometry();
    w.resize(w.width() + 200, w.height() + 150);
    QTest::qWait(20);
    QCOMPARE(Find<QWidget>("picSAI_3")->geometry(), before);
}

void MainFormTest::menusAsTheTableGivesThem() {
    Window();
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Entry entries[] = {
        {"mnuKAISI", "ゲーム開始(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuNINZU", "ゲームの人数(&N)", {}},
        {"mnuHYOJI", "総得点表示(&D)", {}},
        {"mnuEND", "終了(&X)", {}},
        {"mnuSOUND", "サウンド(&S)", {}},
        {"mnuIKASAMA", "いかさま設定(&I)", {}},
        {"mnuHELPFILE", "遊び方について(&H)", QKeySequence(Qt::Key_F1)},
        {"mnuABOUT", "ﾊﾞｰｼﾞｮﾝ情報(&A)", {}},
    };
    for (const Entry& e : entries) {
        auto* action = Find<QAction>(e.name);
        QVERIFY2(action, e.name);
        QCOMPARE(action->text(), QString::fromUtf8(e.caption));
        QCOMPARE(action->shortcut(), e.shortcut);
        QVERIFY(action->isEnabled());
    }
    const QList<QAction*> bar = Window().menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QString("ｹﾞｰﾑ(&G)"));
    QCOMPARE(bar[1]->text(), QString("ｵﾌﾟｼｮﾝ(&O)"));
    QCOMPARE(bar[2]->text(), QString("ﾍﾙﾌﾟ(&H)"));
    const QList<QAction*> game = bar[0]->menu()->actions();
    QCOMPARE(game.size(), 7);
    // The hint, beyond the rules' entries, is greyed until a person chooses.
    QCOMPARE(game[4]->objectName(), QString("mnuHINT"));
    QCOMPARE(game[4]->text(), QString("ヒント(&H)"));
    QCOMPARE(game[4]->shortcut(), QKeySequence(Qt::Key_H));
    QVERIFY(!game[4]->isEnabled());
    QVERIFY(game[5]->isSeparator());
    QCOMPARE(game[5]->objectName(), QString("mnuSEP"));
    const QList<QAction*> help = bar[2]->menu()->actions();
    QVERIFY(help[1]->isSeparator());
    QCOMPARE(help[1]->objectName(), QString("mnuSEP2"));
    QVERIFY(Find<QAction>("mnuSOUND")->isCheckable());
}

void MainFormTest::personPlaysATurnByClicks() {
    TwoSeats(0, 1);
    MAINFORM& w = Window();
    auto* throwButton = Find<QPushButton>("cmdSAIFURU");
    auto* stopButton = Find<QPushButton>("cmdYAMETORI");

    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(PlayUntil([&] { return throwButton->isEnabled(); }));
    QCOMPARE(Find<QLabel>("lblMESSAGE1")->text(), QString("あなたの番です"));
    QCOMPARE(Find<QLabel>("lblMESSAGE2")->text(), QString("サイコロを振って下さい。"));

    m_random->Faces({3, 1, 1, 4, 1, 6});
    QTest::mouseClick(throwButton, Qt::LeftButton);
    QVERIFY(w.game().Shaking());
    QVERIFY(PlayUntil([&] { return !StepPending(); }));
    QCOMPARE(Find<QLabel>("lblMESSAGE3")->text(), QString(" 1000点です"));
    QVERIFY(stopButton->isEnabled());
    QVERIFY(!throwButton->isEnabled());

    // One click takes the whole set of 1s into the tray.
    QTest::mouseClick(Find<QWidget>("picSAI_2"), Qt::LeftButton);
    QCOMPARE(Find<QLabel>("lblSYOUKEI")->text(), QString(" 1000"));
    QCOMPARE(w.game().State().TakenCount, 3);
    QVERIFY(throwButton->isEnabled());
    QVERIFY(Find<QLabel>("lblMESSAGE3")->text().isEmpty());
    QVERIFY(w.table().IsDieSlotEmpty(1) && w.table().IsDieSlotEmpty(2) &&
            w.table().IsDieSlotEmpty(4));

    m_random->Faces({5, 3, 4});
    QTest::mouseClick(throwButton, Qt::LeftButton);
    QVERIFY(PlayUntil([&] { return !StepPending(); }));
    QCOMPARE(Find<QLabel>("lblMESSAGE3")->text(), QString(" 50点です"));
    QCOMPARE(w.game().State().DiceToRoll, 3);

    // Stopping banks the 5 left on the table as well.
    QTest::mouseClick(stopButton, Qt::LeftButton);
    QCOMPARE(Find<QLabel>("lblSYOUKEI")->text(), QString(" 1050"));
    auto* history = Find<QListWidget>("lstTOKTEN_0");
    QCOMPARE(history->count(), 1);
    QCOMPARE(history->item(0)->text(), QString("  1050"));
    QCOMPARE(history->currentRow(), 0);
    QVERIFY(m_sound.played.contains("DING.WAV"));
    QVERIFY(m_sound.played.contains("KARAKARA.WAV"));
}

void MainFormTest::personPlaysToTheContinuePrompt() {
    // A person against the computer, with the mouse alone, up to the end of
    // the round: the person banks five 1s three times and goes out; the
    // computer busts every time.
    TwoSeats(0, 1);
    MAINFORM& w = Window();
    auto* throwButton = Find<QPushButton>("cmdSAIFURU");
    auto* stopButton = Find<QPushButton>("cmdYAMETORI");
    testing::MessageBoxAnswerer answer(QMessageBox::No);
    QTest::mouseClick(w.menuBar(), Qt::LeftButton, {},
                      w.menuBar()->actionGeometry(w.menuBar()->actions()[0]).center());
    auto* gameMenu = w.menuBar()->actions()[0]->menu();
    QTRY_VERIFY(gameMenu->isVisible());
    QTest::mouseClick(gameMenu, Qt::LeftButton, {},
                      gameMenu->actionGeometry(Find<QAction>("mnuKAISI")).center());
    for (int turn = 1; turn <= 3; ++turn) {
        QVERIFY(PlayUntil([&] { return throwButton->isEnabled(); }));
        m_random->Faces({1, 1, 1, 1, 1, 2});
        m_random->Faces({2, 2, 3, 3, 4, 6});
        QTest::mouseClick(throwButton, Qt::LeftButton);
        QVERIFY(PlayUntil([&] { return stopButton->isEnabled(); }));
        QCOMPARE(Find<QLabel>("lblMESSAGE3")->text(), QString("５ぞろ目です！　 4000点！"));
        QTest::mouseClick(stopButton, Qt::LeftButton);
    }
    QVERIFY(PlayUntil([&] { return answer.titles.size() == 3; }));
    QCOMPARE(answer.titles[0], QString("Congratulation!"));
    QCOMPARE(answer.texts[0], QString("あなたが上がりです。"));
    QCOMPARE(answer.titles[1], QString("第 1回戦　終了"));
    QCOMPARE(answer.texts[1], QString("\nあなたが勝ちました。\n\n勝ち点：  24000点\n続けますか？"));
    QCOMPARE(answer.titles[2], QString("総得点の表示"));
    QVERIFY(!throwButton->isEnabled() && !stopButton->isEnabled());
    QCOMPARE(Find<QListWidget>("lstTOKTEN_0")->item(2)->text(), QString(" 12000"));
    QCOMPARE(Find<QLabel>("lblSOUKEI_0")->text(), QString(" 24000"));
    QCOMPARE(Find<QLabel>("lblSOUKEI_1")->text(), QString("-24000"));
    QVERIFY(!StepPending());
}

void MainFormTest::computerStepsKeepTheirPauses() {
    TwoSeats(1, 1);
    MAINFORM& w = Window();
    QList<QPair<int, qint64>> steps;
    connect(m_steps.get(), &StepTimer::stepRun, [&steps](int asked, qint64 waited) {
        steps.append({asked, waited});
    });
    // A single 1 is taken and never enough to stop; the five dice bust.
    m_random->Faces({1, 2, 3, 4, 6, 6});
    m_random->Faces({2, 3, 4, 6, 6});
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return w.game().State().CurrentPlayer == 2; }));
    QVERIFY(steps.size() > 30);
    // Each step waits what it asked for (how precisely a real clock keeps
    // to it is step_timer_test's).
    for (const auto& [asked, waited] : steps) {
        QVERIFY2(waited == asked,
                 qPrintable(QString("%1 ms step ran after %2 ms").arg(asked).arg(waited)));
    }
    QCOMPARE(Find<QLabel>("lblMESSAGE3")->text(), QString("ポカです！　 0点"));
}

void MainFormTest::computersPaceIsChosenAndRemembered() {
    Seats({2, 0});
    // A pace this program never wrote plays at the standard pace.
    QVERIFY(QDir().mkpath(QFileInfo(PreferencesFile::DefaultPath()).absolutePath()));
    {
        QFile stored(PreferencesFile::DefaultPath());
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write("[computers]\npace=warp\n\x01\xff");
    }
    MAINFORM& w = Window();
    QMenu* options = Window().menuBar()->actions()[1]->menu();
    QAction* last = options->actions().last();
    QVERIFY(last->menu());
    QCOMPARE(last->text(), QString("コンピュータの速さ(&C)"));
    const QList<QAction*> paces = last->menu()->actions();
    QCOMPARE(paces.size(), 3);
    const char* const captions[] = {"標準(&N)", "速い(&F)", "最速(&X)"};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(paces[k]->text(), QString::fromUtf8(captions[k]));
        QVERIFY(paces[k]->isCheckable());
        QCOMPARE(paces[k]->isChecked(), k == 0);
    }

    paces[2]->trigger();
    QVERIFY(paces[2]->isChecked());
    QVERIFY(!paces[0]->isChecked());
    QList<int> asked;
    connect(m_steps.get(), &StepTimer::stepRun, [&asked](int ms, qint64) { asked.append(ms); });
    // The computer banks 1050 at once; then the person's turn opens.
    m_random->Faces({1, 1, 1, 5, 3, 4});
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    QList<int> want = {105, 130, 107};
    for (int tick = 0; tick < 12; ++tick) want << 25;
    want << 106 << 125 << 419;
    QCOMPARE(asked, want);

    // The choice lives in the desktop's configuration folder, not KORODA.INI.
    CloseTable();
    QFile ini("KORODA.INI");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    QCOMPARE(bytes.count("\r\n"), 14);
    QVERIFY(!bytes.contains("fastest"));
    QVERIFY(QFile::exists(m_dir->filePath("config")));
    QVERIFY(Find<QAction>("mnuPACE_2")->isChecked());
    QVERIFY(!Find<QAction>("mnuPACE_0")->isChecked());
}

// Another game holds preferences.ini while the pace and the strategy board
// are chosen. Each choice returns while the lock is still held (a wait could
// only end in failure, as nothing lets it go meanwhile) and without a word;
// once the other game lets the file go, the latest of each choice reaches
// it from the event loop. At the end a file still held keeps none of what
// is pending, and the game says so once.
void MainFormTest::choicesWhileAnotherGameHoldsThePreferences() {
    MAINFORM& w = Window();
    const QString path = PreferencesFile::DefaultPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    testing::MessageBoxAnswerer answer(QMessageBox::Ok);
    QLockFile held(path + ".lock");
    QVERIFY(held.tryLock(0));
    w.PaceCommand(Pace::Fastest);
    w.StrategyBoardCommand(true);
    w.PaceCommand(Pace::Fast);
    QVERIFY(w.StrategyBoardOpen());
    QVERIFY(!QFile::exists(path));
    held.unlock();
    QTRY_VERIFY(QFile::exists(path));
    {
        const PreferencesFile kept(path);
        QCOMPARE(kept.ComputersPace(), Pace::Fast);
        QVERIFY(kept.StrategyBoardOpen());
    }
    QCOMPARE(answer.texts, QStringList());

    QVERIFY(held.tryLock(0));
    w.PaceCommand(Pace::Standard);
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(answer.texts, QStringList{QString::fromUtf8(kPaceNotSavedText) + "\n\n" +
                                       QString::fromUtf8(kMeijinNotSavedText)});
    QCOMPARE(PreferencesFile(path).ComputersPace(), Pace::Fast);
}

void MainFormTest::statisticsAreKeptAndShownFromTheGameMenu() {
    Seats({0, 0});
    MAINFORM& w = Window();
    testing::MessageBoxAnswerer answer(QMessageBox::No);
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    FirstAboutToGoOut();
    Find<QPushButton>("cmdSAIFURU")->click();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdYAMETORI")->isEnabled(); }));
    Find<QPushButton>("cmdYAMETORI")->click();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    Find<QPushButton>("cmdSAIFURU")->click();
    QVERIFY(PlayUntil([&] { return answer.titles.size() == 3; }));
    QCOMPARE(answer.titles[1], QString("第 1回戦　終了"));

    // Kept at the end of the round, while the continue prompt shows (the
    // file is written on a thread of its own).
    QFile file(StatisticsFile::DefaultPath());
    QVERIFY(file.fileName().startsWith(m_dir->filePath("data")));
    QTRY_VERIFY(file.exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto saved = ParseStatistics(file.readAll());
    QVERIFY(saved);
    QCOMPARE(saved->at("あなた").roundsWon, 1);
    QCOMPARE(saved->at("あなた").bestTurn, std::optional<std::int64_t>(4000));
    QCOMPARE(saved->at("並野凡太").pokas, 1);
    QTRY_COMPARE(m_statistics->Table(), *saved);

    // The window opens from the game menu, after the score history, and holds
    // the chain of play while it shows.
    const QList<QAction*> game = w.menuBar()->actions()[0]->menu()->actions();
    QCOMPARE(game[3]->objectName(), QString("mnuSEISEKI"));
    QCOMPARE(game[3]->text(), QString("成績(&R)"));
    Seats({1, 1});
    LoadSettings(m_settings);
    w.game().StartGame();
    QVERIFY(StepPending());
    int stepsWhileOpen = -1;
    int rows = -1;
    QSignalSpy steps(m_steps.get(), &StepTimer::stepRun);
    testing::WhileModal<SEISEKI>(
        [&] { game[3]->trigger(); },
        [&](SEISEKI* window) {
            rows = window->findChild<QTableView*>("grdSEISEKI")->model()->rowCount();
            m_clock.Advance(600);
            stepsWhileOpen = static_cast<int>(steps.count());
        });
    QCOMPARE(rows, 2);
    QCOMPARE(stepsWhileOpen, 0);
    QVERIFY(PlayUntil([&] { return steps.count() > 0; }));
}

void MainFormTest::aStatisticsFileThatCannotBeReadSaysWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("damaged") << "damaged"
                             << "壊れていた";
    QTest::newRow("too large") << "too large"
                               << "大きすぎる";
    QTest::newRow("not a file") << "folder"
                                << "読めませんでした";
}

// Each says what is wrong with the file; a damaged one is kept aside and the
// statistics start afresh, the others are left exactly as they are.
void MainFormTest::aStatisticsFileThatCannotBeReadSaysWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, says);
    const QString path = StatisticsFile::DefaultPath();
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FormatStatistics({{"前の名前", {}}}));
        if (kind == "damaged") file.resize(file.size() / 2);
        // Sparse, so that the test stays fast.
        if (kind == "too large") QVERIFY(file.resize(kStatisticsFileMaxBytes + 1));
    }
    testing::MessageBoxAnswerer answer(QMessageBox::Ok);
    MAINFORM& w = Window();
    QTRY_COMPARE(answer.texts.size(), 1);
    QCOMPARE(answer.titles[0], QString("成績"));
    QVERIFY2(answer.texts[0].contains(says), qPrintable(answer.texts[0]));
    for (const QString& other :
         {QString("壊れていた"), QString("大きすぎる"), QString("読めませんでした")}) {
        if (other != says) QVERIFY2(!answer.texts[0].contains(other), qPrintable(answer.texts[0]));
    }
    QVERIFY(m_statistics->Table().empty());
    const QStringList aside = QDir(folder).entryList({"statistics.json.bad-*"}, QDir::Files);
    // The game goes on; at exit nothing more is said of the file.
    w.close();
    QCOMPARE(answer.texts.size(), 1);
    if (kind == "damaged") {
        QCOMPARE(aside.size(), 1);
        QVERIFY(answer.texts[0].contains(aside[0]));
        QFile fresh(path);
        QTRY_VERIFY(fresh.exists());
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QCOMPARE(ParseStatistics(fresh.readAll()),
                 std::optional<StatisticsTable>(StatisticsTable{}));
    } else {
        QVERIFY(aside.isEmpty());
        QVERIFY(answer.texts[0].contains(QDir::toNativeSeparators(path)));
        if (kind == "too large") QCOMPARE(QFileInfo(path).size(), kStatisticsFileMaxBytes + 1);
        if (kind == "folder") QVERIFY(QFileInfo(path).isDir());
    }
}

// The statistics file is read once the table is drawn: a damaged one is
// still in its place while the table is built. Another game holds the file's
// lock then, and lets it go 300 ms after the table shows: the damaged file
// is moved aside after that, under the lock, and the same message says so,
// over the table.
void MainFormTest::theStatisticsFileIsReadOnceTheTableIsDrawn() {
    const QString path = StatisticsFile::DefaultPath();
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"koroda-stat");
    }
    const auto asides = [&folder] {
        return QDir(folder).entryList({"statistics.json.bad-*"}, QDir::Files);
    };
    QLockFile held(path + ".lock");
    QVERIFY(held.tryLock(0));
    BuildTable();
    QTest::qWait(100);
    QVERIFY(asides().isEmpty());
    QVERIFY(QFile::exists(path));

    testing::MessageBoxAnswerer answer(QMessageBox::Ok);
    m_window->show();
    QTimer::singleShot(300, [&held] { held.unlock(); });
    QTRY_COMPARE(answer.texts.size(), 1);
    QVERIFY2(answer.texts[0].contains("壊れていた"), qPrintable(answer.texts[0]));
    QCOMPARE(asides().size(), 1);
    QVERIFY(answer.texts[0].contains(asides()[0]));
}

// 成績 asked for at once, before the file's thread has answered its first
// read: the window opens without waiting for it, and shows the names once
// the answer is in.
void MainFormTest::statisticsOpenedBeforeTheFileIsReadShowItOnceItIs() {
    const QString path = StatisticsFile::DefaultPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FormatStatistics({{"前の名前", {}}, {"あなた", {}}}));
    }
    BuildTable();
    int rows = -1;
    testing::WhileModal<SEISEKI>(
        [&] {
            m_window->show();
            m_window->StatisticsCommand();
        },
        [&](SEISEKI* window) {
            auto* grid = window->findChild<QTableView*>("grdSEISEKI")->model();
            QTRY_COMPARE(grid->rowCount(), 2);
            rows = grid->rowCount();
            QVERIFY(window->findChild<QPushButton*>("cmdRESET")->isEnabled());
        });
    QCOMPARE(rows, 2);
}

void MainFormTest::aResetWhileAnotherGameSaves_data() {
    QTest::addColumn<bool>("letGo");
    QTest::newRow("lets go after 300 ms") << true;
    QTest::newRow("holds on") << false;
}

// The reset is asked for while another game holds the file's lock. The
// window goes on meanwhile (it is the event loop that lets the lock go), and
// then shows the emptied table, or says after about a second that the
// reset could not be made and shows the table as it was.
void MainFormTest::aResetWhileAnotherGameSaves() {
    QFETCH(bool, letGo);
    const QString path = StatisticsFile::DefaultPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FormatStatistics({{"前の名前", {}}, {"あなた", {}}}));
    }
    MAINFORM& w = Window();
    // The file is read on a thread of its own once the table is drawn.
    QTRY_COMPARE(m_statistics->Table().size(), std::size_t(2));
    QLockFile held(path + ".lock");
    testing::MessageBoxAnswerer answer(QMessageBox::Yes);
    int rowsWhileWaiting = -1;
    bool resetOffered = true;
    int rowsAfter = -1;
    testing::WhileModal<SEISEKI>(
        [&] { w.StatisticsCommand(); },
        [&](SEISEKI* window) {
            auto* grid = window->findChild<QTableView*>("grdSEISEKI")->model();
            auto* reset = window->findChild<QPushButton*>("cmdRESET");
            QCOMPARE(grid->rowCount(), 2);
            QVERIFY(held.tryLock(0));
            if (letGo) QTimer::singleShot(300, [&held] { held.unlock(); });
            reset->click();
            rowsWhileWaiting = grid->rowCount();
            resetOffered = reset->isEnabled();
            QTRY_VERIFY_WITH_TIMEOUT(letGo ? grid->rowCount() == 0 : reset->isEnabled(), 10000);
            rowsAfter = grid->rowCount();
        });
    QCOMPARE(rowsWhileWaiting, 2);
    QVERIFY(!resetOffered);
    QCOMPARE(answer.titles.first(), QString("成績のリセット"));
    if (letGo) {
        QCOMPARE(rowsAfter, 0);
        QCOMPARE(answer.texts.size(), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(ParseStatistics(file.readAll()),
                 std::optional<StatisticsTable>(StatisticsTable{}));
    } else {
        QCOMPARE(rowsAfter, 2);
        QTRY_COMPARE(answer.texts.size(), 2);
        QVERIFY2(answer.texts[1].contains("リセットできませんでした"), qPrintable(answer.texts[1]));
        QCOMPARE(m_statistics->Table().size(), std::size_t(2));
    }
}

// The table closes while another game holds the statistics file's lock: the
// close returns at once (the lock is let go by the event loop, which a wait
// would hold up), and the table is gone. What the run played would be kept
// beside the file, without waiting for the lock; this one played nothing,
// so nothing is written.
void MainFormTest::closingWhileAnotherGameSaves() {
    MAINFORM& w = Window();
    const QString path = StatisticsFile::DefaultPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QLockFile held(path + ".lock");
    QVERIFY(held.tryLock(0));
    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY(QFile::exists("KORODA.INI"));
    QTest::qWait(300);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
             QStringList{"statistics.json.lock"});
}

void MainFormTest::clicksOnAComputersDiceChangeNothing() {
    TwoSeats(1, 1);
    MAINFORM& w = Window();
    m_random->Faces({1, 5, 3, 4, 6, 6});
    w.game().StartGame();
    // Wait until the throw is on the table and the computer is about to take.
    QVERIFY(PlayUntil([&] { return Find<QLabel>("lblMESSAGE3")->text() == " 150点です"; }));
    QTest::mouseClick(Find<QWidget>("picSAI_0"), Qt::LeftButton);
    QTest::mouseClick(Find<QWidget>("picSAI_1"), Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_2);
    QCOMPARE(w.game().State().TakenCount, 0);
    QCOMPARE(w.game().State().TurnSubtotal, 0);
    QVERIFY(!w.table().IsDieSlotEmpty(0));
    QCOMPARE(Find<QLabel>("lblMESSAGE3")->text(), QString(" 150点です"));
}

void MainFormTest::newGameDuringAComputersShakeDropsTheOldChain() {
    TwoSeats(1, 1);
    MAINFORM& w = Window();
    QList<int> asked;
    connect(m_steps.get(), &StepTimer::stepRun, [&asked](int ms, qint64) { asked.append(ms); });
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return w.game().Shaking(); }));
    m_clock.Advance(250);
    asked.clear();
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.game().Shaking());
    QCOMPARE(m_steps->Ticks(), 0);
    QCOMPARE(w.game().State().TurnNo, 0);
    // The new game's first step is its turn start; no tick of the old shake
    // comes before it.
    QVERIFY(PlayUntil([&] { return !asked.isEmpty(); }));
    QCOMPARE(asked.first(), 419);
    QCOMPARE(w.game().State().TurnNo, 1);
    QCOMPARE(Find<QLabel>("lblKAISEN")->text(), QString("第 1回戦"));
}

void MainFormTest::playersDialogDuringAComputersTurn() {
    TwoSeats(1, 1);
    MAINFORM& w = Window();
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return w.game().Shaking(); }));
    {
        // Cancelled: the chain waited while the dialog was up and goes on.
        testing::MessageBoxAnswerer answer(QMessageBox::Cancel);
        Find<QAction>("mnuNINZU")->trigger();
        QCOMPARE(answer.titles, QStringList{"プレーヤーの設定"});
        QVERIFY(StepPending());
        QCOMPARE(Find<QLabel>("lblMESSAGE2")->text(), QString("サイコロを振ります。"));
        QVERIFY(PlayUntil([&] { return !w.game().Shaking(); }));
    }
    QVERIFY(PlayUntil([&] { return w.game().Shaking(); }));
    {
        // Confirmed: the turn display is cleared and nothing runs on.
        testing::MessageBoxAnswerer answer(QMessageBox::Ok);
        Find<QAction>("mnuNINZU")->trigger();
        QCOMPARE(answer.titles, QStringList{"プレーヤーの設定"});
    }
    QVERIFY(!StepPending());
    QVERIFY(!w.game().Shaking());
    QVERIFY(Find<QLabel>("lblMESSAGE1")->text().isEmpty());
    QVERIFY(Find<QLabel>("lblMESSAGE2")->text().isEmpty());
    QVERIFY(!Find<QPushButton>("cmdSAIFURU")->isEnabled());
    const auto turn = w.game().State().TurnNo;
    m_clock.Advance(1500);
    QCOMPARE(w.game().State().TurnNo, turn);
    QVERIFY(!StepPending());
}

void MainFormTest::soundMenuTogglesAndSilencesThrows() {
    TwoSeats(0, 1);
    MAINFORM& w = Window();
    auto* sound = Find<QAction>("mnuSOUND");
    QVERIFY(sound->isChecked());
    sound->trigger();
    QVERIFY(!sound->isChecked());
    QCOMPARE(m_settings.SoundOn, kFalse);
    sound->trigger();
    QVERIFY(sound->isChecked());
    QCOMPARE(m_settings.SoundOn, kTrue);
    sound->trigger();

    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    m_random->Faces({2, 2, 3, 3, 4, 6});
    QTest::mouseClick(Find<QPushButton>("cmdSAIFURU"), Qt::LeftButton);
    QVERIFY(PlayUntil([&] { return !Find<QLabel>("lblMESSAGE3")->text().isEmpty(); }));
    QVERIFY2(m_sound.played.isEmpty(), qPrintable(m_sound.played.join(',')));
}

void MainFormTest::enterPressesThrowOnlyWhenEnabled() {
    TwoSeats(0, 1);
    MAINFORM& w = Window();
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_Return);
    QVERIFY(!w.game().Shaking());
    QVERIFY(!StepPending());
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return Find<QPushButton>("cmdSAIFURU")->isEnabled(); }));
    m_random->Faces({2, 2, 3, 3, 4, 6});
    QTest::keyClick(&w, Qt::Key_Return);
    QVERIFY(w.game().Shaking());
    // A second press during the shake changes nothing.
    QTest::keyClick(&w, Qt::Key_Return);
    QVERIFY(w.game().Shaking());
    QVERIFY(PlayUntil([&] { return !w.game().Shaking(); }));
    QVERIFY(m_random->fractions.empty());
}

void MainFormTest::helpOpensBesideTheGameOrSaysItIsMissing() {
    MAINFORM& w = Window();
    {
        // Not in the working directory nor anywhere else the test can see.
        testing::MessageBoxAnswerer answer(QMessageBox::Ok);
        if (FindDataFile("KORODA.HLP").isEmpty()) {
            QTest::keyClick(&w, Qt::Key_F1);
            QCOMPARE(answer.texts.size(), 1);
            QVERIFY(answer.texts[0].contains("KORODA.HLP"));
        }
    }
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QFile help("KORODA.HLP");
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write("<html><body><h1>遊び方</h1></body></html>");
    help.close();
    QTest::keyClick(&w, Qt::Key_F1);
    auto* viewer = w.findChild<HelpViewer*>("HelpViewer");
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The game goes on beside it.
    w.game().StartGame();
    QVERIFY(PlayUntil([&] { return w.game().State().TurnNo == 1; }));
}

void MainFormTest::closingWritesTheSettingsFile() {
    MAINFORM& w = Window();
    QVERIFY(!QFile::exists("KORODA.INI"));
    Find<QAction>("mnuSOUND")->trigger();
    w.game().StartGame();
    QVERIFY(StepPending());
    w.close();
    QVERIFY(!StepPending());
    QFile ini("KORODA.INI");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    QCOMPARE(bytes.count("\r\n"), 14);
    QVERIFY(bytes.startsWith("0\r\n2\r\n"));
}

// The window goes before the game and the table, as at the program's end:
// what reads the game (the hint, the strategy board) goes with it, and the
// table it hands back stays whole, for the game still plays on it.
void MainFormTest::theWindowTakesWhatReadsTheGameWithIt() {
    Seats({0, 1});
    MAINFORM& w = Window();
    w.StrategyBoardCommand(true);
    QVERIFY(w.strategyBoard());
    const QPointer<QObject> hint = w.hint();
    const QPointer<QObject> board = w.strategyBoard();
    const QPointer<TableView> table = &w.table();
    w.game().StartGame();
    QVERIFY(StepPending());
    m_window.reset();
    QVERIFY(hint.isNull());
    QVERIFY(board.isNull());
    QVERIFY(!table.isNull());
    QVERIFY(!table->parent());
    QVERIFY(!StepPending());
    m_game->ClearTurnDisplay();
    QCOMPARE(table->findChild<QLabel*>("lblMESSAGE1")->text(), QString());
}

void MainFormTest::aSaveThatFailsIsToldBeforeTheEnd() {
    // A folder in the file's place: the save cannot succeed.
    QVERIFY(QDir().mkdir("KORODA.INI"));
    MAINFORM& w = Window();
    testing::MessageBoxAnswerer answer(QMessageBox::Ok);
    w.close();
    QCOMPARE(answer.texts.size(), 1);
    QVERIFY(answer.texts[0].contains("KORODA.INI"));
    QVERIFY(QFileInfo("KORODA.INI").isDir());
}

// A settings file too large to read gives the defaults for the run; at the end
// it is left as it is, and the message says why.
void MainFormTest::aFileThatWasNotReadIsKeptAndSaysSo() {
    const qint64 size = kSettingsFileMaxBytes + 1;
    {
        QFile ini("KORODA.INI");  // sparse, so the test stays fast
        QVERIFY(ini.open(QIODevice::WriteOnly));
        QVERIFY(ini.write("0\r\n3\r\n") > 0);
        QVERIFY(ini.resize(size));
    }
    MAINFORM& w = Window();
    QVERIFY(Find<QAction>("mnuSOUND")->isChecked());
    testing::MessageBoxAnswerer answer(QMessageBox::Ok);
    w.close();
    QCOMPARE(answer.texts.size(), 1);
    QVERIFY(answer.texts[0].contains("読み込めなかった"));
    QCOMPARE(QFileInfo("KORODA.INI").size(), size);
}

QTEST_MAIN(MainFormTest)
#include "mainform_test.moc"
