/*
 * Lets the user pick one of five levels for each of four seats, in editable combo boxes beside the
 * seats' names. The constructor builds the controls and then fills them from the settings it was
 * given by reference. Nothing is written back while the dialog is open: OK turns the four texts
 * into levels and stores them, while cancelling leaves the levels alone and sets a flag in the
 * same settings.
 */
#include "IKASAMFM.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "CentreOnScreen.h"
#include "Contrast.h"
#include "Controls.h"
#include "Fonts.h"
#include "SpokenName.h"
#include "Twips.h"

namespace koroda {

using controls::Indexed;
using controls::Place;
using controls::PlaceFittedLabel;
using controls::PlaceLabel;

namespace {
// In list order; the index is the CheatLevel.
constexpr std::array<const char*, 5> kLevelTexts{"いんちきなし", "ほんの少々", "まあまあ・・",
                                                 "かなりずるい", "特大のいかさま"};

// The text must match an entry exactly. The combos can be typed in, so it may match none, and then
// the level is 0, as for the first entry.
std::int16_t LevelOfText(const QString& text) {
    for (std::size_t level = 0; level < kLevelTexts.size(); ++level) {
        if (text == QString::fromUtf8(kLevelTexts[level])) return static_cast<std::int16_t>(level);
    }
    return 0;
}

// Rows are 600 twips, 40 pixels, apart; each combo starts 120 twips, 8 pixels, above its name.
constexpr std::array<int, 4> kNameTops{1200, 1800, 2400, 3000};
constexpr std::array<int, 4> kComboTops{1080, 1680, 2280, 2880};
const QColor kRed(255, 0, 0);
}  // namespace

void IKASAMFM::Open(Settings& settings, QWidget* parent) {
    IKASAMFM dialog(settings, parent);
    dialog.exec();
}

// Only a reference is kept, so the settings must outlive the dialog.
IKASAMFM::IKASAMFM(Settings& settings, QWidget* parent)
    : QDialog(parent, controls::kNoCloseBoxFrame), m_settings(settings) {
    setObjectName(QStringLiteral("IKASAMFM"));
    setWindowTitle(QStringLiteral("イカサマ設定"));
    setFixedSize(Px(5070), Px(4635));
    controls::KeepFromMinimising(this);
    // Its red headings were chosen for a light window.
    controls::KeepLightPalette(this);
    setFont(UiFont(kPGothic, 11.25));
    BuildControls();
    Load();
}

void IKASAMFM::BuildControls() {
    const QFont font = UiFont(kPGothic, 11.25);
    auto* label5 = PlaceLabel(this, QStringLiteral("Label5"), TwipsRect(960, 480, 615, 255), font,
                              QStringLiteral("名前"));
    controls::SetRulesTextColour(label5, kRed);
    auto* label6 = PlaceLabel(this, QStringLiteral("Label6"), TwipsRect(2400, 480, 2055, 255), font,
                              QStringLiteral("イカサマの度合い"));
    controls::SetRulesTextColour(label6, kRed);

    for (int i = 0; i < 4; ++i) {
        // A name sizes its label up to the combo beside it.
        m_lblNAME[i] =
            PlaceFittedLabel(this, Indexed("lblNAME", i), TwipsRect(840, kNameTops[i], 900, 225),
                             font, QString(), Px(2400) - Px(840));
        m_cmbIKASAMA[i] = Place<QComboBox>(this, Indexed("cmbIKASAMA", i),
                                           TwipsRect(2400, kComboTops[i], 2175, 345), font);
        // Editable first: the completer belongs to the line edit, which the box has only from here
        // on.
        m_cmbIKASAMA[i]->setEditable(true);
        // Typed text is not added to the list, so an entry's index remains its level.
        m_cmbIKASAMA[i]->setInsertPolicy(QComboBox::NoInsert);
        m_cmbIKASAMA[i]->setCompleter(nullptr);
    }

    m_cmdOK =
        Place<QPushButton>(this, QStringLiteral("cmdOK"), TwipsRect(960, 3720, 1215, 495), font);
    m_cmdOK->setText(QStringLiteral("OK(&O)"));
    m_cmdCANCEL = Place<QPushButton>(this, QStringLiteral("cmdCANCEL"),
                                     TwipsRect(2880, 3720, 1215, 495), font);
    m_cmdCANCEL->setText(QStringLiteral("取消(&C)"));
    // Neither button is the default: Enter presses a button only while it
    // has the focus (see keyPressEvent).
    for (QPushButton* button : {m_cmdOK, m_cmdCANCEL}) {
        // A push button in a dialog is auto-default unless told otherwise, and would become the
        // default on getting the focus.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_cmdOK, &QPushButton::clicked, this, &IKASAMFM::cmdOK_Click);
    connect(m_cmdCANCEL, &QPushButton::clicked, this, &IKASAMFM::reject);

    // Tab goes from OK to cancel and then down the four combos. The pairs are linked from first to
    // last, as each call builds on the one before.
    QList<QWidget*> order{m_cmdOK, m_cmdCANCEL};
    for (QComboBox* combo : m_cmbIKASAMA) order.append(combo);
    for (qsizetype k = 0; k + 1 < order.size(); ++k) setTabOrder(order[k], order[k + 1]);
}

void IKASAMFM::Load() {
    CentreOnScreen(this);
    // The entries must be in before an index is chosen below.
    for (QComboBox* combo : m_cmbIKASAMA) {
        for (const char* text : kLevelTexts) combo->addItem(QString::fromUtf8(text));
    }
    // All four seats, whatever PlayerCount is.
    for (int i = 0; i < 4; ++i) {
        // The settings count seats from 1, the controls from 0: row 0 shows PlayerName[1].
        m_lblNAME[i]->SetText(QString::fromStdString(m_settings.PlayerName[i + 1]));
        // Heard by whose it is, not only by its value.
        const QString name = m_lblNAME[i]->text().trimmed();
        // A blank name is replaced by the seat's number, so row 0 is then heard as
        // プレーヤー1のイカサマの度合い.
        controls::SetSpokenName(
            m_cmbIKASAMA[i], (name.isEmpty() ? QStringLiteral("プレーヤー%1").arg(i + 1) : name) +
                                 QStringLiteral("のイカサマの度合い"));
        const int level = m_settings.CheatLevel[i + 1];
        // A stored level outside 1 to 4, such as 7 or -1, selects entry 0; an index of -1 would
        // leave the box without a choice.
        m_cmbIKASAMA[i]->setCurrentIndex(level >= 1 && level <= 4 ? level : 0);
    }
    m_cmdOK->setFocus();
}

void IKASAMFM::cmdOK_Click() {
    for (int i = 0; i < 4; ++i) {
        // The text is read rather than the index, since typing need not change the index. 特大のいかさま
        // gives 4.
        m_settings.CheatLevel[i + 1] = LevelOfText(m_cmbIKASAMA[i]->currentText());
    }
    accept();
}

void IKASAMFM::reject() {
    // Both the cancel button and the window's close request arrive here, so the flag is set either
    // way.
    m_settings.DialogCancelled = kTrue;
    QDialog::reject();
}

void IKASAMFM::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            // No cancel button: Esc does not close the dialog.
            event->accept();
            return;
        case Qt::Key_Enter:
        case Qt::Key_Return:
            // With the focus in a combo the cast gives null, and Enter does nothing.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
            event->accept();
            return;
        default:
            // Esc and Enter are kept from QDialog, which would cancel on the one and look for a
            // default button on the other.
            QDialog::keyPressEvent(event);
    }
}

}  // namespace koroda
