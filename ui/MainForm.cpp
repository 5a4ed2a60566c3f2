#include "MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>
#include <utility>

#include "About.h"
#include "CentreOnScreen.h"
#include "Commentary.h"
#include "Controls.h"
#include "FirstPaint.h"
#include "Game.h"
#include "HelpViewer.h"
#include "Hint.h"
#include "IKASAMFM.h"
#include "MeijinSeating.h"
#include "SEISEKI.h"
#include "SOTEN.h"
#include "Settei.h"
#include "SoundPlayer.h"
#include "StatisticsKeeper.h"
#include "StepTimer.h"
#include "StrategyBoard.h"
#include "TableView.h"

namespace koroda {

using controls::Indexed;

namespace {

// Another game holds preferences.ini for the moment of its own save: a
// choice that finds it held is tried again this much later, for as long as
// a game that holds it longer can be thought still to be saving.
constexpr int kPreferencesRetryMs = 150;
constexpr int kPreferencesGiveUpMs = 10000;
// At the end nothing waits on the window's thread any more, and the
// program ends shortly after: the last save waits this long at most.
constexpr int kPreferencesCloseWaitMs = 200;

}  // namespace

QSize MAINFORM::ClientSize() {
    return TableView::ClientSize();
}

MAINFORM::MAINFORM(TableView& table, Game& game, Settings& settings, SoundPlayer& sound,
                   StepTimer& steps, PreferencesFile& preferences, StatisticsKeeper& statistics,
                   MeijinSeating& meijinSeats, RoundExpertPolicy& meijin, QWidget* parent)
    : QMainWindow(parent),
      m_table(table),
      m_game(game),
      m_settings(settings),
      m_sound(sound),
      m_steps(steps),
      m_preferences(preferences),
      m_statistics(statistics),
      m_meijinSeats(meijinSeats),
      m_meijin(meijin) {
    setObjectName(QStringLiteral("MAINFORM"));
    setWindowTitle(QStringLiteral("Koroda Dice for Windows95"));
    m_preferencesRetry = new QTimer(this);
    m_preferencesRetry->setSingleShot(true);
    m_preferencesRetry->setInterval(kPreferencesRetryMs);
    connect(m_preferencesRetry, &QTimer::timeout, this,
            [this] { Told(m_preferences.SavePending()); });

    m_game.SetPace(m_preferences.ComputersPace());
    m_meijinSeats.SeatMeijin();
    // The table is the window's until the window goes: it was made before
    // and is gone after it (see the destructor).
    setCentralWidget(&m_table);
    // The engine ignores a click unless a person is choosing just that.
    connect(&m_table, &TableView::dieClicked, this, [this](int slot) { m_game.ClickDie(slot); });
    connect(&m_table, &TableView::throwClicked, this, [this] { m_game.ClickThrow(); });
    connect(&m_table, &TableView::stopClicked, this, [this] { m_game.ClickStop(); });
    // A child of the window, gone before the game it reads; its marks and
    // texts are the table's.
    m_hint = new Hint(m_game, m_settings, m_table, m_meijin, &m_table, this);
    m_game.AddListener(m_hint);
    // What the table shows, told to a screen reader as it happens; its
    // notifications sit on the table, out of sight.
    m_commentary = new Commentary(m_game, m_settings, m_table, &m_table, this);
    m_game.AddListener(m_commentary);
    connect(&m_table, &TableView::throwRefused, m_commentary, &Commentary::RefusedThrow);
    connect(&m_table, &TableView::dieKeyPressed, this, [this](int slot) {
        // The same guards as a click; a screen reader is told why not.
        if (m_game.WhyNotTake(slot) != TakeRefusal::None) m_commentary->RefusedTake(slot);
        m_game.ClickDie(slot);
    });
    BuildMenus();

    // The client area keeps its size; a larger window only shows more table.
    resize(ClientSize().width(), ClientSize().height() + menuBar()->sizeHint().height());
    CentreOnScreen(this);
    m_openBoardAtStart = m_preferences.StrategyBoardOpen();
    m_mnuSAKUSEN->setChecked(m_openBoardAtStart);
    m_statistics.Follow(m_game, this);
    // Why the preferences are the defaults, once the table is there to say
    // it over.
    if (m_preferences.FileFault() != PreferencesFile::Fault::None) {
        AfterFirstPaint(this, [this] { TellPreferencesFault(); });
    }
    m_mnuSOUND->setChecked(m_settings.SoundOn == kTrue);
    m_game.ClearTurnDisplay();
    m_table.setFocus();
}

// Nothing of the window may outlive the game, and the table outlives both.
MAINFORM::~MAINFORM() {
    m_steps.Cancel();
    m_statistics.StopFollowing();
    if (m_sakusen) m_game.RemoveListener(m_sakusen);
    m_game.RemoveListener(m_hint);
    m_game.RemoveListener(m_commentary);
    // Qt would delete the table with the window's children.
    takeCentralWidget();
}

SOTEN* MAINFORM::scoreHistory() {
    return m_table.scoreHistory();
}

const MeijinMarks& MAINFORM::MeijinSeats() const {
    return m_meijinSeats.Marks();
}

void MAINFORM::BuildMenus() {
    // Ctrl+Q ends the game as the close box does; the menu entry keeps the
    // look the rules give it.
    auto* end = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(end, &QShortcut::activated, this, &QWidget::close);
    // I tells the whole state of the table, R the last computer turn again.
    auto* state = new QShortcut(QKeySequence(Qt::Key_I), this);
    connect(state, &QShortcut::activated, m_commentary, &Commentary::SpeakState);
    auto* repeat = new QShortcut(QKeySequence(Qt::Key_R), this);
    connect(repeat, &QShortcut::activated, m_commentary, &Commentary::RepeatComputerTurn);
    // Esc closes the strategy board while it is open; it does nothing else
    // on the table, and a hint on show stays.
    m_closeBoard = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_closeBoard->setEnabled(false);
    connect(m_closeBoard, &QShortcut::activated, this, [this] { StrategyBoardCommand(false); });

    auto add = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    menuBar()->setAccessibleName("メニュー");
    QMenu* file = menuBar()->addMenu("ｹﾞｰﾑ(&G)");
    file->setObjectName(QStringLiteral("mnuFILE"));
    QAction* start = add(file, "mnuKAISI", "ゲーム開始(&S)");
    start->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(start, &QAction::triggered, this, &MAINFORM::StartGameCommand);
    connect(add(file, "mnuNINZU", "ゲームの人数(&N)"), &QAction::triggered, this,
            &MAINFORM::PlayersCommand);
    connect(add(file, "mnuHYOJI", "総得点表示(&D)"), &QAction::triggered, this,
            &MAINFORM::ScoreHistoryCommand);
    connect(add(file, "mnuSEISEKI", "成績(&R)"), &QAction::triggered, this,
            &MAINFORM::StatisticsCommand);
    // H, as a hint goes in games; no other key of the table is a letter alone.
    m_mnuHINT = add(file, "mnuHINT", "ヒント(&H)");
    m_mnuHINT->setShortcut(QKeySequence(Qt::Key_H));
    m_mnuHINT->setEnabled(false);
    connect(m_mnuHINT, &QAction::triggered, this, &MAINFORM::HintCommand);
    connect(m_hint, &Hint::mayAskChanged, m_mnuHINT, &QAction::setEnabled);
    separator(file, "mnuSEP");
    connect(add(file, "mnuEND", "終了(&X)"), &QAction::triggered, this, &QWidget::close);

    QMenu* options = menuBar()->addMenu("ｵﾌﾟｼｮﾝ(&O)");
    options->setObjectName(QStringLiteral("mnuOPT"));
    m_mnuSOUND = add(options, "mnuSOUND", "サウンド(&S)");
    m_mnuSOUND->setCheckable(true);
    connect(m_mnuSOUND, &QAction::triggered, this, &MAINFORM::SoundCommand);
    connect(add(options, "mnuIKASAMA", "いかさま設定(&I)"), &QAction::triggered, this,
            &MAINFORM::CheatCommand);
    m_mnuSAKUSEN = add(options, "mnuSAKUSEN", "作戦ボード(&B)");
    m_mnuSAKUSEN->setCheckable(true);
    connect(m_mnuSAKUSEN, &QAction::triggered, this, &MAINFORM::StrategyBoardCommand);
    BuildPaceMenu(options);

    QMenu* help = menuBar()->addMenu("ﾍﾙﾌﾟ(&H)");
    help->setObjectName(QStringLiteral("mnuHELP"));
    QAction* helpFile = add(help, "mnuHELPFILE", "遊び方について(&H)");
    helpFile->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpFile, &QAction::triggered, this, &MAINFORM::HelpCommand);
    separator(help, "mnuSEP2");
    connect(add(help, "mnuABOUT", "ﾊﾞｰｼﾞｮﾝ情報(&A)"), &QAction::triggered, this,
            &MAINFORM::AboutCommand);

    // Every other command is the person's next action: the hint has had its say.
    for (QAction* action : menuBar()->findChildren<QAction*>()) {
        if (action != m_mnuHINT) connect(action, &QAction::triggered, m_hint, &Hint::Clear);
    }
}

void MAINFORM::BuildPaceMenu(QMenu* options) {
    QMenu* paceMenu = options->addMenu("コンピュータの速さ(&C)");
    paceMenu->setObjectName(QStringLiteral("mnuPACE"));
    paceMenu->menuAction()->setObjectName(QStringLiteral("mnuPACE"));
    auto* group = new QActionGroup(paceMenu);
    // Access keys: N(ormal), F(ast), and X for the utmost.
    const char* const captions[] = {"標準(&N)", "速い(&F)", "最速(&X)"};
    for (std::size_t k = 0; k < kPaces.size(); ++k) {
        const Pace pace = kPaces[k].pace;
        QAction* entry = paceMenu->addAction(QString::fromUtf8(captions[k]));
        entry->setObjectName(Indexed("mnuPACE", static_cast<int>(k)));
        entry->setCheckable(true);
        entry->setChecked(pace == m_game.CurrentPace());
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, pace] { PaceCommand(pace); });
    }
}

// --- Board ---

template <typename Open>
void MAINFORM::WhileHeld(Open open) {
    m_steps.Hold();
    open();
    m_steps.Resume();
}

// --- menu commands ---

void MAINFORM::StartGameCommand() {
    m_game.StartGame();
}

void MAINFORM::PlayersCommand() {
    m_settings.DialogCancelled = kFalse;
    WhileHeld([this] {
        Settei::Open(m_settings, m_meijinSeats.Marks(), this);
        if (m_settings.DialogCancelled != kTrue) {
            m_meijinSeats.SeatMeijin();
            m_game.EndGameInProgress();
        }
    });
}

void MAINFORM::ScoreHistoryCommand() {
    WhileHeld([this] { scoreHistory()->ShowModal(); });
}

void MAINFORM::StatisticsCommand() {
    WhileHeld([this] {
        SEISEKI window(
            m_statistics.Table(), [this](auto done) { m_statistics.Reset(std::move(done)); }, this);
        // The file is read on a thread of its own: a window opened before
        // the first read has answered, or before another game's save has
        // been heard of, shows the table once it has.
        connect(&m_statistics, &StatisticsKeeper::Changed, &window, [this, &window] {
            m_statistics.Table();
            window.Refresh();
        });
        window.exec();
    });
}

void MAINFORM::SoundCommand() {
    m_settings.SoundOn = m_settings.SoundOn == kTrue ? kFalse : kTrue;
    m_mnuSOUND->setChecked(m_settings.SoundOn == kTrue);
}

void MAINFORM::CheatCommand() {
    WhileHeld([this] { IKASAMFM::Open(m_settings, this); });
}

void MAINFORM::StrategyBoardCommand(bool open) {
    OpenStrategyBoard(open);
    Told(m_preferences.SaveStrategyBoardOpen(open));
}

// The board is a tool window of its own, placed under the table's frame
// where it fits (else above it, else where it least covers the table), so
// that the table never moves: a resting pointer stays on the control it
// rests on, whether the board opens or closes. It takes no focus: the table
// keeps the keyboard.
void MAINFORM::OpenStrategyBoard(bool open) {
    m_mnuSAKUSEN->setChecked(open);
    if (!m_sakusen) {
        if (!open) return;
        // Made at its first opening and kept for the run.
        m_sakusen = new SAKUSEN(m_game, m_settings, m_meijin, this);
        m_game.AddListener(m_sakusen);
        connect(m_sakusen, &SAKUSEN::closeRequested, this, [this] { StrategyBoardCommand(false); });
    }
    m_closeBoard->setEnabled(open);
    if (m_sakusen->isVisible() == open) return;
    if (open) {
        PlaceByTable(m_sakusen, this);
        m_sakusen->show();
    } else {
        m_sakusen->hide();
    }
}

void MAINFORM::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The board goes with the table.
    if (StrategyBoardOpen()) PlaceByTable(m_sakusen, this);
}

void MAINFORM::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (StrategyBoardOpen()) PlaceByTable(m_sakusen, this);
}

void MAINFORM::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Open again if it was open when the table last closed, once the table
    // it is placed by is on the screen.
    if (m_openBoardAtStart) {
        m_openBoardAtStart = false;
        QTimer::singleShot(0, this, [this] { OpenStrategyBoard(true); });
    }
}

bool MAINFORM::StrategyBoardOpen() const {
    return m_sakusen && m_sakusen->isVisible();
}

void MAINFORM::HelpCommand() {
    if (!m_help) m_help = new HelpViewer(this);
    if (QString why; !m_help->Open(&why)) {
        controls::ShowMessage(this, QMessageBox::Information, "ヘルプ", why);
    }
}

void MAINFORM::AboutCommand() {
    WhileHeld([this] { About::Open(m_settings, m_sound, this); });
}

void MAINFORM::PaceCommand(Pace pace) {
    m_game.SetPace(pace);
    Told(m_preferences.SaveComputersPace(pace));
}

void MAINFORM::Told(const PreferencesSave& save) {
    if (save.outcome == PreferencesSave::Outcome::Busy) {
        TryPreferencesAgain();
        return;
    }
    // Whatever was pending went with this save.
    m_preferencesRetry->stop();
    m_preferencesHeldSince.invalidate();
    switch (save.outcome) {
        case PreferencesSave::Outcome::Saved:
        case PreferencesSave::Outcome::Busy:
            return;
        case PreferencesSave::Outcome::NotWritten:
            TellPreferencesLost(save.notSaved);
            return;
        case PreferencesSave::Outcome::LeftAlone:
            TellPreferencesFault();
            return;
    }
}

// Later choices join what is already pending, and the one try waiting
// takes them all.
void MAINFORM::TryPreferencesAgain() {
    if (m_preferencesRetry->isActive()) return;
    if (!m_preferencesHeldSince.isValid()) m_preferencesHeldSince.start();
    if (m_preferencesHeldSince.elapsed() < kPreferencesGiveUpMs) {
        m_preferencesRetry->start();
        return;
    }
    m_preferencesHeldSince.invalidate();
    TellPreferencesLost(m_preferences.DropPending());
}

void MAINFORM::TellPreferencesLost(const QString& lost) {
    WhileHeld(
        [&] { controls::ShowMessage(this, QMessageBox::Warning, kSettingsNotSavedTitle, lost); });
}

void MAINFORM::TellPreferencesFault() {
    if (std::exchange(m_preferencesFaultTold, true)) return;
    controls::ShowMessage(this, QMessageBox::Warning, kSettingsNotSavedTitle,
                          PreferencesFaultText(m_preferences.FileFault(), m_preferences.Path()));
}

void MAINFORM::HintCommand() {
    m_hint->Show();
    // Heard as it is shown.
    if (m_hint->Showing()) m_commentary->SpeakHint(&m_table);
}

SaveResult MAINFORM::SaveSettingsFiles() {
    PreferencesSave marks;
    const SaveResult saved = m_meijinSeats.SaveSettingsFiles(0, marks);
    if (marks.outcome == PreferencesSave::Outcome::Busy) TryPreferencesAgain();
    return saved;
}

void MAINFORM::closeEvent(QCloseEvent* event) {
    // Closing by any route ends the program at once, also in the middle of a
    // turn: nothing of the chain of play may run after this.
    m_table.CancelPending();
    // A window of its own, the board would outlive the table on the screen;
    // it opens again at the next start as the preferences keep it.
    if (m_sakusen) m_sakusen->hide();
    m_preferencesRetry->stop();
    m_preferencesHeldSince.invalidate();
    PreferencesSave marks;
    const SaveResult saved = m_meijinSeats.SaveSettingsFiles(kPreferencesCloseWaitMs, marks);
    if (!saved) {
        controls::ShowMessage(this, QMessageBox::Warning, kSettingsNotSavedTitle,
                              SaveFailureText(saved));
        // The choices still pending are kept without the marks.
        marks = m_preferences.SavePending(kPreferencesCloseWaitMs);
    }
    // Told once: a file another game goes on holding keeps none of it.
    if (marks.outcome == PreferencesSave::Outcome::Busy) {
        TellPreferencesLost(m_preferences.DropPending());
    } else {
        Told(marks);
    }
    event->accept();
    // Another game's save may hold the statistics a moment: the table is
    // gone meanwhile, and the program ends once they are kept.
    m_statistics.SaveAtExit([table = QPointer<MAINFORM>(this)](const QString& lost) {
        if (!lost.isEmpty()) {
            controls::ShowMessage(table, QMessageBox::Warning, "成績を保存できません", lost);
        }
        QCoreApplication::quit();
    });
}

}  // namespace koroda
