#include "Settei.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ArrowKeys.h"
#include "CentreOnScreen.h"
#include "Controls.h"
#include "Fonts.h"
#include "KeepableName.h"
#include "SpokenName.h"
#include "Twips.h"

namespace koroda {

using controls::Indexed;
using controls::Place;
using controls::PlaceLabel;

namespace {
// In list order; the index is the PlayKind, and 名人 comes after the three
// temperaments. KORODA.INI knows a 名人 seat as AUTO-普通, marked apart.
struct PlayChoice {
    const char* text;
    std::int16_t kind;
    bool meijin;
};
constexpr std::array<PlayChoice, 5> kPlayChoices{{
    {"手動", Manual, false},
    {"AUTO-普通", AutoNormal, false},
    {"AUTO-堅実", AutoSteady, false},
    {"AUTO-大胆", AutoBold, false},
    {"AUTO-名人", AutoNormal, true},
}};
constexpr int kMeijinChoice = 4;

// A screen reader hears each box by its row and meaning, not by its value.
void NameRow(QLineEdit* name, QComboBox* kind, const QString& heading) {
    name->setAccessibleName(heading + QStringLiteral("の名前"));
    controls::SetSpokenName(kind, heading + QStringLiteral("の種類"));
}

// Any other text than the list's plays by hand.
PlayChoice PlayChoiceOfText(const QString& text) {
    for (const PlayChoice& choice : kPlayChoices) {
        if (text == QString::fromUtf8(choice.text)) return choice;
    }
    return kPlayChoices[0];
}

constexpr std::array<int, 4> kRowTops{1920, 2520, 3120, 3720};
constexpr std::array<int, 4> kHeadingTops{2040, 2640, 3240, 3840};
constexpr std::array<const char*, 4> kHeadings{"一人目", "二人目", "三人目", "四人目"};
}  // namespace

void Settei::Open(Settings& settings, MeijinMarks& meijin, QWidget* parent) {
    Settei dialog(settings, meijin, parent);
    dialog.exec();
}

Settei::Settei(Settings& settings, QWidget* parent) : Settei(settings, m_ownMarks, parent) {}

Settei::Settei(Settings& settings, MeijinMarks& meijin, QWidget* parent)
    : QDialog(parent, controls::kNoCloseBoxFrame), m_settings(settings), m_meijin(meijin) {
    setObjectName(QStringLiteral("Settei"));
    setWindowTitle(QStringLiteral("プレーヤーの設定"));
    setFixedSize(Px(5565), Px(5370));
    controls::KeepFromMinimising(this);
    setFont(UiFont(kPGothic, 11.25));
    BuildControls();
    Load();
}

void Settei::BuildControls() {
    const QFont font = UiFont(kPGothic, 11.25);
    // The row headings keep the form's own default font, which on a Japanese
    // system is the proportional gothic at 9 points.
    const QFont headingFont = UiFont(kPGothic, 9);

    auto* frame =
        Place<QGroupBox>(this, QStringLiteral("Frame1"), TwipsRect(840, 360, 3375, 735), font);
    frame->setTitle(QStringLiteral("対戦人数"));
    constexpr std::array<const char*, 3> kCounts{"２人", "３人", "４人"};
    for (int k = 0; k < 3; ++k) {
        m_optNINZU[k] = Place<QRadioButton>(frame, Indexed("optNINZU", k),
                                            TwipsRect(240 + 1080 * k, 360, 855, 270), font);
        m_optNINZU[k]->setText(QString::fromUtf8(kCounts[k]));
        connect(m_optNINZU[k], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked) SelectPlayerCount(k);
        });
    }

    controls::ArrowsMoveAmong({m_optNINZU[0], m_optNINZU[1], m_optNINZU[2]});

    PlaceLabel(this, QStringLiteral("Label5"), TwipsRect(1680, 1560, 615, 255), font,
               QStringLiteral("名前"));
    PlaceLabel(this, QStringLiteral("Label7"), TwipsRect(3480, 1560, 735, 255), font,
               QStringLiteral("プレイ"));

    for (int i = 0; i < 4; ++i) {
        m_rowHeading[i] = PlaceLabel(this, QStringLiteral("Label%1").arg(i + 1),
                                     TwipsRect(360, kHeadingTops[i], 855, 255), headingFont,
                                     QString::fromUtf8(kHeadings[i]));
        m_txtNAM[i] = Place<QLineEdit>(this, QStringLiteral("txtNAM%1").arg(i + 1),
                                       TwipsRect(1320, kRowTops[i], 1695, 375), font);
        m_cmbPLAY[i] = Place<QComboBox>(this, Indexed("cmbPLAY", i),
                                        TwipsRect(3240, kRowTops[i], 1695, 345), font);
        m_cmbPLAY[i]->setEditable(true);
        // Whatever is typed stays in the field only: it is never added to the
        // list, and no completion turns a partial word into a play kind.
        m_cmbPLAY[i]->setInsertPolicy(QComboBox::NoInsert);
        m_cmbPLAY[i]->setCompleter(nullptr);
        NameRow(m_txtNAM[i], m_cmbPLAY[i], QString::fromUtf8(kHeadings[i]));
    }

    m_Command1 =
        Place<QPushButton>(this, QStringLiteral("Command1"), TwipsRect(600, 4560, 1215, 495), font);
    m_Command1->setText(QStringLiteral("ＯＫ(&O)"));
    m_Command1->setDefault(true);
    m_cmdSHOKI = Place<QPushButton>(this, QStringLiteral("cmdSHOKI"),
                                    TwipsRect(2160, 4560, 1215, 495), font);
    m_cmdSHOKI->setText(QStringLiteral("初期設定"));
    m_Command2 = Place<QPushButton>(this, QStringLiteral("Command2"),
                                    TwipsRect(3720, 4560, 1215, 495), font);
    m_Command2->setText(QStringLiteral("取消(&C)"));
    connect(m_Command1, &QPushButton::clicked, this, &Settei::Command1_Click);
    connect(m_cmdSHOKI, &QPushButton::clicked, this, &Settei::cmdSHOKI_Click);
    connect(m_Command2, &QPushButton::clicked, this, &Settei::reject);
}

void Settei::SetTabOrder(int checkedOption) {
    // The three options are one Tab stop, the first of them in the chain;
    // the checked one goes first so that Tab lands on it, and the arrow keys
    // move between them.
    QList<QWidget*> order{m_Command1, m_Command2};
    for (QLineEdit* box : m_txtNAM) order.append(box);
    order.append(m_optNINZU[checkedOption]);
    for (int k = 0; k < 3; ++k) {
        if (k != checkedOption) order.append(m_optNINZU[k]);
    }
    for (QComboBox* combo : m_cmbPLAY) order.append(combo);
    order.append(m_cmdSHOKI);
    for (qsizetype k = 0; k + 1 < order.size(); ++k) setTabOrder(order[k], order[k + 1]);
}

void Settei::Load() {
    CentreOnScreen(this);
    for (QComboBox* combo : m_cmbPLAY) {
        for (const PlayChoice& choice : kPlayChoices)
            combo->addItem(QString::fromUtf8(choice.text));
    }
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromStdString(m_settings.PlayerName[i + 1]);
        m_txtNAM[i]->setValidator(new NameValidator(name, m_txtNAM[i]));
        m_txtNAM[i]->setText(name);
        // A name longer than its box shows its start, not its end.
        m_txtNAM[i]->setCursorPosition(0);
    }
    for (int i = 0; i < 4; ++i) {
        const int kind = m_settings.PlayKind[i + 1];
        const bool meijin = kind == AutoNormal && m_meijin[static_cast<std::size_t>(i + 1)];
        m_cmbPLAY[i]->setCurrentIndex(meijin                                   ? kMeijinChoice
                                      : kind >= AutoNormal && kind <= AutoBold ? kind
                                                                               : Manual);
    }
    const int count = m_settings.PlayerCount;
    const int option = count == 2 ? 0 : count == 3 ? 1 : 2;
    m_optNINZU[option]->setChecked(true);
    // Checking an option that is already checked sends no signal.
    SelectPlayerCount(option);
    m_Command1->setFocus();
}

void Settei::SelectPlayerCount(int option) {
    SetTabOrder(option);
    const int count = option + 2;
    for (int row = 3; row <= 4; ++row) {
        const bool enabled = row <= count;
        m_rowHeading[row - 1]->setEnabled(enabled);
        m_txtNAM[row - 1]->setEnabled(enabled);
        m_cmbPLAY[row - 1]->setEnabled(enabled);
    }
}

void Settei::Command1_Click() {
    m_settings.PlayerCount = m_optNINZU[0]->isChecked() ? 2 : m_optNINZU[1]->isChecked() ? 3 : 4;
    for (int i = 0; i < 4; ++i) {
        m_settings.PlayerName[i + 1] = TrimName(m_txtNAM[i]->text()).toStdString();
        const PlayChoice choice = PlayChoiceOfText(m_cmbPLAY[i]->currentText());
        m_settings.PlayKind[i + 1] = choice.kind;
        m_meijin[static_cast<std::size_t>(i + 1)] = choice.meijin;
    }
    accept();
}

void Settei::cmdSHOKI_Click() {
    // Unlike a first run, the defaults button sets up a game of four.
    m_settings.PlayerCount = 4;
    for (int seat = 1; seat <= kSeats; ++seat) {
        m_settings.PlayerName[seat] = kDefaults.PlayerName[seat];
        m_settings.PlayKind[seat] = kDefaults.PlayKind[seat];
        m_settings.CheatLevel[seat] = kDefaults.CheatLevel[seat];
    }
    // The defaults are the three temperaments; 名人 plays no seat.
    m_meijin = MeijinMarks{};
    accept();
}

void Settei::reject() {
    m_settings.DialogCancelled = kTrue;
    QDialog::reject();
}

}  // namespace koroda
