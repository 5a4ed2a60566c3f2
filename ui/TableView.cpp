#include "TableView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <functional>
#include <utility>

#include "Controls.h"
#include "Fonts.h"
#include "HistoryList.h"
#include "Pictures.h"
#include "SOTEN.h"
#include "ScoreHistoryFeed.h"
#include "ScreenReaderShow.h"
#include "Settings.h"
#include "SoundPlayer.h"
#include "StepTimer.h"
#include "Twips.h"

namespace koroda {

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

// Black text on a background of the label's own (or none, to show the
// table through), in one change of its colours.
controls::Label* Colour(controls::Label* label, const QColor& background) {
    QPalette p = label->palette();
    if (background.isValid()) {
        label->setAutoFillBackground(true);
        p.setColor(QPalette::Window, background);
    }
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
}

controls::Label* MakeLabel(QWidget* parent, const QString& name, const QRect& r,
                           const QString& text, const QColor& background, const QFont& font) {
    return Colour(controls::PlaceLabel(parent, name, r, font, text), background);
}

// A label that sizes itself to its text (controls::PlaceFittedLabel).
controls::Label* MakeFittedLabel(QWidget* parent, const QString& name, const QRect& r,
                                 const QString& text, const QColor& background, const QFont& font,
                                 int maxWidth = -1) {
    return Colour(controls::PlaceFittedLabel(parent, name, r, font, text, maxWidth), background);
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

}  // namespace

QSize TableView::ClientSize() {
    return QSize(Px(9345), Px(6465));
}

TableView::TableView(SoundPlayer& sound, StepTimer& steps, QWidget* parent)
    : QWidget(parent), m_sound(sound), m_steps(steps) {
    BuildControls();
}

SOTEN* TableView::scoreHistory() {
    // Made at its first use, so that the table's first picture does not
    // wait for it.
    if (!m_soten) m_soten = new SOTEN(this);
    return m_soten;
}

void TableView::BuildControls() {
    setObjectName(QStringLiteral("client"));
    setAutoFillBackground(true);
    Paint(this, QPalette::Window, kGreen);
    setMinimumSize(ClientSize());
    // Made without a parent, the table would have a window's first size, and
    // the labels that size themselves would measure their room by it.
    resize(ClientSize());
    const QFont base = UiFont(kPGothic, 11.25);
    const QFont font12 = UiFont(kPGothic, 12);
    setFont(base);
    // The table itself takes the focus at start, so that the keys 1 to 6 and
    // Enter reach the game before any name box has been clicked.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName("ゲーム盤");
    QWidget* c = this;

    // The labels that size themselves grow up to the next control, or to the
    // table's edge; a longer text is drawn narrower there.
    m_lblKAISEN = MakeFittedLabel(c, "lblKAISEN", TwipsRect(840, 120, 945, 225), "第 0回戦 ", {},
                                  base, Px(2400) - Px(840));
    MakeFittedLabel(c, "Label3", TwipsRect(2400, 120, 570, 225), "順番：", kGreen, base);
    m_lblJUNBAN = MakeFittedLabel(c, "lblJUNBAN", TwipsRect(3120, 120, 75, 225), "", kGreen, base);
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
                                  [this, k] { emit dieClicked(k); });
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
    connect(m_cmdSAIFURU, &QPushButton::clicked, this, [this] { emit throwClicked(); });
    m_cmdYAMETORI = new QPushButton("やめて取る", c);
    m_cmdYAMETORI->setObjectName(QStringLiteral("cmdYAMETORI"));
    m_cmdYAMETORI->setGeometry(TwipsRect(1200, 5520, 1335, 495));
    m_cmdYAMETORI->setEnabled(false);
    connect(m_cmdYAMETORI, &QPushButton::clicked, this, [this] { emit stopClicked(); });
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

        auto* list = new controls::HistoryList(c);
        list->setObjectName(Indexed("lstTOKTEN", i));
        list->setGeometry(TwipsRect(left, lower ? 3840 : 960, 1455, 1860));
        // Six entries in view whatever the font, as the rules' font shows.
        controls::ShowRowsWhole(list, 6);
        m_lstTOKTEN[i] = list;

        // Under its own history list, as wide as it.
        m_lblSOUKEI[i] = MakeFittedLabel(c, Indexed("lblSOUKEI", i),
                                         TwipsRect(left, lower ? 5880 : 3000, 120, 225), "0",
                                         kLightOrange, base, Px(1455));
    }

    NameForScreenReaders();

    // Return presses the focused button, or else "サイ振る" when it is
    // enabled. The keypad's Enter is left to the screen reader, whose "where
    // am I" it is.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), this);
    connect(enter, &QShortcut::activated, this, &TableView::PressEnter);
    // S stops and banks whenever "やめて取る" may be pressed: stopping needs
    // neither the mouse nor Tab.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_S), this);
    connect(stop, &QShortcut::activated, this, [this] {
        if (m_cmdYAMETORI->isEnabled()) m_cmdYAMETORI->click();
    });
    // The keys 1 to 6 take the die at that position, as a click does.
    for (int k = 0; k < 6; ++k) {
        auto* key = new QShortcut(QKeySequence(Qt::Key_1 + k), this);
        connect(key, &QShortcut::activated, this, [this, k] { TakeDieByKey(k); });
    }
}

void TableView::NameForScreenReaders() {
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
    findChild<QWidget*>("Picture7")->setAccessibleName("取ったサイコロの台");
    findChild<QWidget*>("picNOSAIME")->setAccessibleName("サイコロのない場所");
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

void TableView::SetText(Text element, const std::string& text) {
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

void TableView::SetSeatText(SeatText element, int seat, const std::string& text) {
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

void TableView::SetEnabled(Button button, bool enabled) {
    QPushButton* target = button == Button::cmdSAIFURU ? m_cmdSAIFURU : m_cmdYAMETORI;
    // Qt would hand the focus of a button being disabled on to the next
    // control, which the player did not choose.
    if (!enabled && window()->focusWidget() == target) setFocus(Qt::OtherFocusReason);
    target->setEnabled(enabled);
}

void TableView::ShowDie(DieRow row, int slot, int face) {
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

bool TableView::IsDieSlotEmpty(int slot) const {
    return m_saiFace[slot] == kNoFace;
}

void TableView::ShowSeat(int seat, bool visible) {
    if (seat < 1 || seat > kSeats) return;
    for (QWidget* control : std::initializer_list<QWidget*>{m_text[seat - 1], m_lstTOKTEN[seat - 1],
                                                            m_lblSOUKEI[seat - 1]}) {
        controls::SetVisibleForScreenReaders(control, visible);
    }
}

void TableView::ClearList(List list, int seat) {
    if (ScoreHistoryFeed(*scoreHistory()).ClearList(list)) return;
    if (seat >= 1 && seat <= kSeats) m_lstTOKTEN[seat - 1]->clear();
}

void TableView::AppendToList(List list, int seat, const std::string& entry) {
    if (ScoreHistoryFeed(*scoreHistory()).AppendToList(list, entry)) return;
    if (seat < 1 || seat > kSeats) return;
    QListWidget* history = m_lstTOKTEN[seat - 1];
    history->addItem(Q(entry));
    history->setCurrentRow(history->count() - 1);
    history->scrollToBottom();
}

void TableView::ShowCupFrame(int frame) {
    m_picCUP0->setPixmap(CupPicture(frame));
}

void TableView::Inform(const std::string& text, Icon icon, const std::string& title) {
    controls::MessageBox box(
        icon == Icon::Information ? QMessageBox::Information : QMessageBox::Warning, Q(title),
        Q(text), QMessageBox::Ok, window());
    box.exec();
}

bool TableView::AskYesNo(const std::string& text, const std::string& title) {
    controls::MessageBox box(QMessageBox::Question, Q(title), Q(text),
                             QMessageBox::Yes | QMessageBox::No, window());
    return box.exec() == QMessageBox::Yes;
}

void TableView::ShowScoreHistory() {
    scoreHistory()->ShowModal();
}

void TableView::PlayWave(const std::string& name) {
    m_sound.Play(Q(name));
}

void TableView::After(int ms, Step step) {
    m_steps.Start(ms, step);
}

// The twelve ticks run on the same timer as the steps of play, so a window
// the user opens holds the shake as it holds a pause.
void TableView::ShakeCup(int tickMs, Step done) {
    m_steps.StartTicks(
        kCupTicks, tickMs, [this](int tick) { ShowCupFrame(CupFrameAtTick(tick)); }, done);
}

void TableView::CancelPending() {
    m_steps.Cancel();
}

void TableView::PressEnter() {
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        focused && focused->window() == window() && focused->isEnabled()) {
        focused->click();
        return;
    }
    if (m_cmdSAIFURU->isEnabled()) {
        m_cmdSAIFURU->click();
    } else {
        emit throwRefused();
    }
}

void TableView::TakeDieByKey(int slot) {
    // The same guards as a click: the engine ignores it unless a person is
    // choosing dice; whoever listens may say why not.
    emit dieKeyPressed(slot);
}

}  // namespace koroda
