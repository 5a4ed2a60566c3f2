#include "MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <utility>

#include "About.h"
#include "CentreOnScreen.h"
#include "Controls.h"
#include "FirstPaint.h"
#include "Fonts.h"
#include "HelpViewer.h"
#include "Hint.h"
#include "IKASAMFM.h"
#include "Pictures.h"
#include "PreferencesFile.h"
#include "SEISEKI.h"
#include "SOTEN.h"
#include "ScoreHistoryFeed.h"
#include "Settei.h"
#include "SettingsFile.h"
#include "SoundPlayer.h"
#include "StatisticsKeeper.h"
#include "StepTimer.h"
#include "StrategyBoard.h"
#include "Twips.h"

namespace koroda {

using controls::FitToText;
using controls::Indexed;

namespace {

const QColor kGreen(0, 255, 0);
const QColor kPaleYellow(255, 255, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kYellow(255, 255, 0);
const QColor kLightOrange(255, 192, 128);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// What a screen reader says of a die slot.
QString FaceName(int face) {
    static const char* const kDigits[] = {"", "１", "２", "３", "４", "５", "６"};
    return face == kNoFace ? QStringLiteral("なし")
                           : QString::fromUtf8(kDigits[face]) + QStringLiteral("の目");
}

// A label that shows the state of play is heard as its heading and its text
// ("手番: あなたの番です"), as the die slots are: a fixed accessible name alone
// would hide the text from a screen reader, and a changed name reaches it
// (setAccessibleName sends NameChanged).
const char* const kHeading = "korodaHeading";

void SetSpokenText(controls::Label* label, const QString& text) {
    label->SetText(text);
    const QString heading = label->property(kHeading).toString();
    const QString shown = text.trimmed();
    label->setAccessibleName(shown.isEmpty() ? heading : heading + QStringLiteral(": ") + shown);
}

void SetHeading(controls::Label* label, const QString& heading) {
    label->setProperty(kHeading, heading);
    SetSpokenText(label, label->text());
}

void Paint(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

// A label with a background of its own (or none, to show the table through).
controls::Label* MakeLabel(QWidget* parent, const QString& name, const QRect& r,
                           const QString& text, const QColor& background, const QFont& font) {
    controls::Label* label = controls::PlaceLabel(parent, name, r, font, text);
    if (background.isValid()) {
        label->setAutoFillBackground(true);
        Paint(label, QPalette::Window, background);
    }
    Paint(label, QPalette::WindowText, Qt::black);
    return label;
}

// A picture box: the picture drawn unscaled at its top-left corner.
class PictureBox : public QLabel {
  public:
    PictureBox(QWidget* parent, const QString& name, const QRect& r, const QColor& background)
        : QLabel(parent) {
        setObjectName(name);
        setGeometry(r);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAutoFillBackground(true);
        Paint(this, QPalette::Window, background);
    }
};

// A thrown die reacts to a click, as a button would: on release inside it.
class DieSlot : public PictureBox {
  public:
    DieSlot(QWidget* parent, const QString& name, const QRect& r, std::function<void()> onClick)
        : PictureBox(parent, name, r, kGreen), m_onClick(std::move(onClick)) {}

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_onClick();
        }
    }

  private:
    std::function<void()> m_onClick;
};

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
    return QSize(Px(9345), Px(6465));
}

MAINFORM::MAINFORM(Settings& settings, Random& random, SoundPlayer& sound, StepTimer& steps,
                   PreferencesFile& preferences, StatisticsKeeper& statistics,
                   std::shared_ptr<TwoSeatTableSource> twoSeats, QWidget* parent)
    : QMainWindow(parent),
      m_settings(settings),
      m_sound(sound),
      m_steps(steps),
      m_preferences(preferences),
      m_statistics(statistics),
      m_twoSeats(std::move(twoSeats)),
      m_meijin(m_twoSeats),
      m_game(std::make_unique<Game>(*this, settings, random)) {
    setObjectName(QStringLiteral("MAINFORM"));
    setWindowTitle(QStringLiteral("Koroda Dice for Windows95"));
    setWindowIcon(WindowIcon());
    m_preferencesRetry = new QTimer(this);
    m_preferencesRetry->setSingleShot(true);
    m_preferencesRetry->setInterval(kPreferencesRetryMs);
    connect(m_preferencesRetry, &QTimer::timeout, this,
            [this] { Told(m_preferences.SavePending()); });

    m_game->SetPace(m_preferences.ComputersPace());
    m_meijinMarks = m_preferences.MeijinSeats(m_settings);
    SeatMeijin();
    BuildControls();
    BuildMenus();

    // The client area keeps its size; a larger window only shows more table.
    resize(ClientSize().width(), ClientSize().height() + menuBar()->sizeHint().height());
    CentreOnScreen(this);
    m_openBoardAtStart = m_preferences.StrategyBoardOpen();
    m_mnuSAKUSEN->setChecked(m_openBoardAtStart);
    m_statistics.Follow(*m_game, this);
    // Why the preferences are the defaults, once the table is there to say
    // it over.
    if (m_preferences.FileFault() != PreferencesFile::Fault::None) {
        AfterFirstPaint(this, [this] { TellPreferencesFault(); });
    }
    m_mnuSOUND->setChecked(m_settings.SoundOn == kTrue);
    m_game->ClearTurnDisplay();
    m_client->setFocus();
}

MAINFORM::~MAINFORM() {
    m_steps.Cancel();
    m_statistics.StopFollowing();
    if (m_sakusen) m_game->RemoveListener(m_sakusen);
    m_game->RemoveListener(m_hint);
}

void MAINFORM::SeatMeijin() {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const std::size_t at = static_cast<std::size_t>(seat);
        const bool meijin = m_meijinMarks[at] && m_settings.PlayKind[at] == AutoNormal;
        m_game->SetSeatPolicy(seat, meijin ? &m_meijin : nullptr);
    }
}

SOTEN* MAINFORM::scoreHistory() {
    // Made at its first use, so that the table's first picture does not
    // wait for it.
    if (!m_soten) m_soten = new SOTEN(this);
    return m_soten;
}

void MAINFORM::BuildControls() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    Paint(m_client, QPalette::Window, kGreen);
    m_client->setMinimumSize(ClientSize());
    const QFont base = UiFont(kPGothic, 11.25);
    const QFont font12 = UiFont(kPGothic, 12);
    m_client->setFont(base);
    // The table itself takes the focus at start, so that the keys 1 to 6 and
    // Enter reach the game before any name box has been clicked.
    m_client->setFocusPolicy(Qt::StrongFocus);
    m_client->setAccessibleName("ゲーム盤");
    setCentralWidget(m_client);
    QWidget* c = m_client;

    // The labels that size themselves grow up to the next control, or to the
    // table's edge; a longer text is drawn narrower there.
    m_lblKAISEN = MakeLabel(c, "lblKAISEN", TwipsRect(840, 120, 945, 225), "第 0回戦 ", {}, base);
    FitToText(m_lblKAISEN, Px(2400) - Px(840));
    FitToText(MakeLabel(c, "Label3", TwipsRect(2400, 120, 570, 225), "順番：", kGreen, base));
    m_lblJUNBAN = MakeLabel(c, "lblJUNBAN", TwipsRect(3120, 120, 75, 225), "", kGreen, base);
    FitToText(m_lblJUNBAN);
    m_lblMESSAGE1 =
        MakeLabel(c, "lblMESSAGE1", TwipsRect(600, 600, 4335, 375), "", kPaleYellow, font12);
    m_lblMESSAGE2 =
        MakeLabel(c, "lblMESSAGE2", TwipsRect(600, 960, 4335, 375), "", kPaleYellow, font12);

    auto* tray = new PictureBox(c, "Picture7", TwipsRect(840, 1560, 4095, 735), kLightGrey);
    tray->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (int k = 0; k < 6; ++k) {
        m_picTORI[k] = new PictureBox(c, Indexed("picTORI", k),
                                      TwipsRect(960 + 600 * k, 1680, 495, 495), kLightGrey);
    }
    auto* emptySlot = new PictureBox(c, "picTORI00", TwipsRect(4440, 1680, 495, 495), kLightGrey);
    SetPictureAfterFirstPaint(emptySlot, TraySlotPicture);
    emptySlot->hide();
    for (int k = 0; k < 6; ++k) {
        auto* face = new PictureBox(c, Indexed("picSAIME", k),
                                    TwipsRect(960 + 600 * k, 2400, 495, 495), kGreen);
        SetPictureAfterFirstPaint(face, [k] { return FacePicture(k + 1); });
        face->hide();
    }
    for (int k = 0; k < 6; ++k) {
        m_picSAI[k] = new DieSlot(c, Indexed("picSAI", k), TwipsRect(960 + 600 * k, 2520, 495, 495),
                                  [this, k] { m_game->ClickDie(k); });
    }
    auto* noDie = new PictureBox(c, "picNOSAIME", TwipsRect(4680, 2520, 495, 495), kGreen);
    noDie->setPixmap(NoDiePicture());

    m_lblMESSAGE3 = MakeLabel(c, "lblMESSAGE3", TwipsRect(720, 3240, 4455, 375), "", kGreen,
                              UiFont(kPGothic, 18));
    MakeLabel(c, "Label1", TwipsRect(720, 4080, 975, 375), "取り点：", kGreen, font12);
    m_lblSYOUKEI = MakeLabel(c, "lblSYOUKEI", TwipsRect(1680, 4080, 855, 270), "0", kGreen, font12);

    m_picCUP0 = new PictureBox(c, "picCUP0", TwipsRect(3120, 4080, 1812, 1812), kGreen);
    m_picCUP0->setPixmap(CupPicture(1));
    const int cupTops[3] = {3960, 3960, 4080};
    for (int f = 1; f <= 3; ++f) {
        auto* frame = new PictureBox(c, QStringLiteral("picCUP%1").arg(f),
                                     TwipsRect(3120, cupTops[f - 1], 1812, 1812), kGreen);
        SetPictureAfterFirstPaint(frame, [f] { return CupPicture(f); });
        frame->hide();
    }

    m_cmdSAIFURU = new QPushButton("サイ振る", c);
    m_cmdSAIFURU->setObjectName(QStringLiteral("cmdSAIFURU"));
    m_cmdSAIFURU->setGeometry(TwipsRect(1200, 4800, 1335, 495));
    m_cmdSAIFURU->setEnabled(false);
    connect(m_cmdSAIFURU, &QPushButton::clicked, this, [this] { m_game->ClickThrow(); });
    m_cmdYAMETORI = new QPushButton("やめて取る", c);
    m_cmdYAMETORI->setObjectName(QStringLiteral("cmdYAMETORI"));
    m_cmdYAMETORI->setGeometry(TwipsRect(1200, 5520, 1335, 495));
    m_cmdYAMETORI->setEnabled(false);
    connect(m_cmdYAMETORI, &QPushButton::clicked, this, [this] { m_game->ClickStop(); });
    m_cmdYAMETORI->setToolTip(QStringLiteral("やめて取る（キー S）"));

    // The seats in a two-by-two grid: name box, history list, game total.
    const int lefts[2] = {5520, 7200};
    for (int i = 0; i < 4; ++i) {
        const int left = lefts[i % 2];
        const bool lower = i >= 2;
        auto* name = new QLineEdit(c);
        name->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        // Nothing reads a name box back (the game goes by the settings), so
        // it takes no typing, and the keys 1 to 6 reach the dice from it too.
        name->setReadOnly(true);
        name->setGeometry(TwipsRect(left, lower ? 3480 : 600, 1455, 405));
        // Black on yellow for every seat: the text colour goes with the
        // background, or a dark desktop theme writes white on yellow.
        Paint(name, QPalette::Base, kYellow);
        Paint(name, QPalette::Text, Qt::black);
        m_text[i] = name;

        auto* list = new QListWidget(c);
        list->setObjectName(Indexed("lstTOKTEN", i));
        list->setGeometry(TwipsRect(left, lower ? 3840 : 960, 1455, 1860));
        // Six entries in view whatever the font, as the rules' font shows.
        controls::ShowRowsWhole(list, 6);
        m_lstTOKTEN[i] = list;

        m_lblSOUKEI[i] =
            MakeLabel(c, Indexed("lblSOUKEI", i), TwipsRect(left, lower ? 5880 : 3000, 120, 225),
                      "0", kLightOrange, base);
        // Under its own history list.
        FitToText(m_lblSOUKEI[i], Px(1455));
    }

    NameForScreenReaders();

    m_hint = new Hint(*m_game, m_settings, *this, m_twoSeats, c);
    m_game->AddListener(m_hint);

    // Enter presses the focused button, or else "サイ振る" when it is enabled.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, this, &MAINFORM::PressEnter);
    }
    // S stops and banks whenever "やめて取る" may be pressed: stopping needs
    // neither the mouse nor Tab.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_S), this);
    connect(stop, &QShortcut::activated, this, [this] {
        if (m_cmdYAMETORI->isEnabled()) m_cmdYAMETORI->click();
    });
    // Ctrl+Q ends the game as the close box does; the menu entry keeps the
    // look the rules give it.
    auto* end = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(end, &QShortcut::activated, this, &QWidget::close);
    // Esc closes the strategy board while it is open; it does nothing else
    // on the table, and a hint on show stays.
    m_closeBoard = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_closeBoard->setEnabled(false);
    connect(m_closeBoard, &QShortcut::activated, this, [this] { StrategyBoardCommand(false); });
    // The keys 1 to 6 take the die at that position, as a click does.
    for (int k = 0; k < 6; ++k) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_1 + k), this);
        connect(key, &QShortcut::activated, this, [this, k] { TakeDieByKey(k); });
    }
}

void MAINFORM::NameForScreenReaders() {
    const std::pair<controls::Label*, const char*> spoken[] = {
        {m_lblKAISEN, "回戦"},           {m_lblJUNBAN, "順番"},         {m_lblMESSAGE1, "手番"},
        {m_lblMESSAGE2, "次にすること"}, {m_lblMESSAGE3, "振った結果"}, {m_lblSYOUKEI, "取り点"},
    };
    for (const auto& [label, heading] : spoken) SetHeading(label, QString::fromUtf8(heading));
    const std::pair<QWidget*, const char*> named[] = {
        {m_picCUP0, "サイコロのカップ"},
        {m_cmdSAIFURU, "サイ振る"},
        {m_cmdYAMETORI, "やめて取る"},
    };
    for (const auto& [widget, name] : named) widget->setAccessibleName(QString::fromUtf8(name));
    m_client->findChild<QWidget*>("Picture7")->setAccessibleName("取ったサイコロの台");
    m_client->findChild<QWidget*>("picNOSAIME")->setAccessibleName("サイコロのない場所");
    for (int k = 0; k < 6; ++k) {
        m_picSAI[k]->setAccessibleName(QStringLiteral("サイコロ%1: なし").arg(k + 1));
        m_picSAI[k]->setAccessibleDescription(QStringLiteral("キー%1で取る").arg(k + 1));
        m_picTORI[k]->setAccessibleName(QStringLiteral("取ったサイコロ%1: なし").arg(k + 1));
    }
    for (int i = 0; i < 4; ++i) {
        m_text[i]->setAccessibleName(QStringLiteral("プレーヤー%1の名前").arg(i + 1));
        m_lstTOKTEN[i]->setAccessibleName(QStringLiteral("プレーヤー%1の得点").arg(i + 1));
        SetHeading(m_lblSOUKEI[i], QStringLiteral("プレーヤー%1の総得点").arg(i + 1));
    }
}

void MAINFORM::BuildMenus() {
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
        entry->setChecked(pace == m_game->CurrentPace());
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, pace] { PaceCommand(pace); });
    }
}

// --- Board ---

void MAINFORM::SetText(Text element, const std::string& text) {
    switch (element) {
        case Text::lblKAISEN:
            SetSpokenText(m_lblKAISEN, Q(text));
            break;
        case Text::lblJUNBAN:
            SetSpokenText(m_lblJUNBAN, Q(text));
            break;
        case Text::lblMESSAGE1:
            SetSpokenText(m_lblMESSAGE1, Q(text));
            break;
        case Text::lblMESSAGE2:
            SetSpokenText(m_lblMESSAGE2, Q(text));
            break;
        case Text::lblMESSAGE3:
            SetSpokenText(m_lblMESSAGE3, Q(text));
            break;
        case Text::lblSYOUKEI:
            SetSpokenText(m_lblSYOUKEI, Q(text));
            break;
        case Text::lblSOTEN:
            ScoreHistoryFeed(*scoreHistory()).SetText(element, text);
            break;
    }
}

void MAINFORM::SetSeatText(SeatText element, int seat, const std::string& text) {
    if (seat < 1 || seat > kSeats) return;
    switch (element) {
        case SeatText::Name:
            m_text[seat - 1]->setText(Q(text));
            // A name longer than its box shows its start, not its end.
            m_text[seat - 1]->setCursorPosition(0);
            break;
        case SeatText::Total:
            SetSpokenText(m_lblSOUKEI[seat - 1], Q(text));
            break;
        case SeatText::ColumnHead:
            ScoreHistoryFeed(*scoreHistory()).SetSeatText(element, seat, text);
            break;
    }
}

void MAINFORM::SetEnabled(Button button, bool enabled) {
    QPushButton* target = button == Button::cmdSAIFURU ? m_cmdSAIFURU : m_cmdYAMETORI;
    // Qt would hand the focus of a button being disabled on to the next
    // control, which the player did not choose.
    if (!enabled && focusWidget() == target) m_client->setFocus(Qt::OtherFocusReason);
    target->setEnabled(enabled);
}

void MAINFORM::ShowDie(DieRow row, int slot, int face) {
    if (slot < 0 || slot > 5) return;
    if (row == DieRow::picSAI) {
        m_saiFace[slot] = face;
        m_picSAI[slot]->setPixmap(face == kNoFace ? NoDiePicture() : FacePicture(face));
        m_picSAI[slot]->setAccessibleName(QStringLiteral("サイコロ%1: ").arg(slot + 1) +
                                          FaceName(face));
    } else {
        m_picTORI[slot]->setPixmap(face == kNoFace ? TraySlotPicture() : FacePicture(face));
        m_picTORI[slot]->setAccessibleName(QStringLiteral("取ったサイコロ%1: ").arg(slot + 1) +
                                           FaceName(face));
    }
}

bool MAINFORM::IsDieSlotEmpty(int slot) const {
    return m_saiFace[slot] == kNoFace;
}

void MAINFORM::ShowSeat(int seat, bool visible) {
    if (seat < 1 || seat > kSeats) return;
    m_text[seat - 1]->setVisible(visible);
    m_lstTOKTEN[seat - 1]->setVisible(visible);
    m_lblSOUKEI[seat - 1]->setVisible(visible);
}

void MAINFORM::ClearList(List list, int seat) {
    if (ScoreHistoryFeed(*scoreHistory()).ClearList(list)) return;
    if (seat >= 1 && seat <= kSeats) m_lstTOKTEN[seat - 1]->clear();
}

void MAINFORM::AppendToList(List list, int seat, const std::string& entry) {
    if (ScoreHistoryFeed(*scoreHistory()).AppendToList(list, entry)) return;
    if (seat < 1 || seat > kSeats) return;
    QListWidget* history = m_lstTOKTEN[seat - 1];
    history->addItem(Q(entry));
    history->setCurrentRow(history->count() - 1);
    history->scrollToBottom();
}

void MAINFORM::ShowCupFrame(int frame) {
    m_picCUP0->setPixmap(CupPicture(frame));
}

void MAINFORM::Inform(const std::string& text, Icon icon, const std::string& title) {
    controls::MessageBox box(
        icon == Icon::Information ? QMessageBox::Information : QMessageBox::Warning, Q(title),
        Q(text), QMessageBox::Ok, this);
    box.exec();
}

bool MAINFORM::AskYesNo(const std::string& text, const std::string& title) {
    controls::MessageBox box(QMessageBox::Question, Q(title), Q(text),
                             QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

void MAINFORM::ShowScoreHistory() {
    scoreHistory()->ShowModal();
}

void MAINFORM::PlayWave(const std::string& name) {
    m_sound.Play(Q(name));
}

void MAINFORM::After(int ms, Step step) {
    m_steps.Start(ms, step);
}

// The twelve ticks run on the same timer as the steps of play, so a window
// the user opens holds the shake as it holds a pause.
void MAINFORM::ShakeCup(int tickMs, Step done) {
    m_steps.StartTicks(
        kCupTicks, tickMs, [this](int tick) { ShowCupFrame(CupFrameAtTick(tick)); }, done);
}

void MAINFORM::CancelPending() {
    m_steps.Cancel();
}

template <typename Open>
void MAINFORM::WhileHeld(Open open) {
    m_steps.Hold();
    open();
    m_steps.Resume();
}

void MAINFORM::PressEnter() {
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        focused && focused->window() == this && focused->isEnabled()) {
        focused->click();
        return;
    }
    if (m_cmdSAIFURU->isEnabled()) m_cmdSAIFURU->click();
}

void MAINFORM::TakeDieByKey(int slot) {
    // The same guards as a click: the engine ignores it unless a person is
    // choosing dice.
    m_game->ClickDie(slot);
}

// --- menu commands ---

void MAINFORM::StartGameCommand() {
    m_game->StartGame();
}

void MAINFORM::PlayersCommand() {
    m_settings.DialogCancelled = kFalse;
    WhileHeld([this] {
        Settei::Open(m_settings, m_meijinMarks, this);
        if (m_settings.DialogCancelled != kTrue) {
            SeatMeijin();
            m_game->EndGameInProgress();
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
        m_sakusen = new SAKUSEN(*m_game, m_settings, m_twoSeats, this);
        m_game->AddListener(m_sakusen);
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
    m_game->SetPace(pace);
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
}

SaveResult MAINFORM::SaveSettingsFiles(int lockWaitMs, PreferencesSave& marks) {
    const SaveResult saved = SaveSettings(m_settings);
    // The marks go with the kinds KORODA.INI now holds, or with none.
    marks = saved ? m_preferences.SaveMeijinSeats(m_meijinMarks, lockWaitMs)
                  : PreferencesSave{PreferencesSave::Outcome::NotWritten, {}};
    return saved;
}

SaveResult MAINFORM::SaveSettingsFiles() {
    PreferencesSave marks;
    const SaveResult saved = SaveSettingsFiles(0, marks);
    if (marks.outcome == PreferencesSave::Outcome::Busy) TryPreferencesAgain();
    return saved;
}

void MAINFORM::closeEvent(QCloseEvent* event) {
    // Closing by any route ends the program at once, also in the middle of a
    // turn: nothing of the chain of play may run after this.
    CancelPending();
    // A window of its own, the board would outlive the table on the screen;
    // it opens again at the next start as the preferences keep it.
    if (m_sakusen) m_sakusen->hide();
    m_preferencesRetry->stop();
    m_preferencesHeldSince.invalidate();
    PreferencesSave marks;
    const SaveResult saved = SaveSettingsFiles(kPreferencesCloseWaitMs, marks);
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
