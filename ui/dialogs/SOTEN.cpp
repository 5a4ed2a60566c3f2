#include "SOTEN.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "CentreOnScreen.h"
#include "Contrast.h"
#include "Controls.h"
#include "Fonts.h"
#include "HistoryList.h"
#include "ScreenReaderShow.h"
#include "Twips.h"

namespace koroda {

using controls::Indexed;
using controls::Place;
using controls::PlaceFittedLabel;
using controls::PlaceLabel;

SOTEN::SOTEN(QWidget* parent) : QDialog(parent, controls::kNoCloseBoxFrame) {
    setObjectName(QStringLiteral("SOTEN"));
    setWindowTitle(QStringLiteral("総得点の表示"));
    setFixedSize(Px(7680), Px(5205));
    controls::KeepFromMinimising(this);
    // Its red title and blue totals were chosen for a light window.
    controls::KeepLightPalette(this);

    const QFont gothic = UiFont(kPGothic, 11.25);
    // In the mincho face a half-width character is exactly half a full-width
    // one, so the fixed-width cells of the lines stand in columns.
    const QFont mincho = UiFont(kMincho, 12);
    setFont(gothic);

    m_lblTITLE = PlaceFittedLabel(this, QStringLiteral("lblTITLE"), TwipsRect(480, 240, 1530, 225),
                                  gothic, QStringLiteral("前回までの得点"));
    controls::SetRulesTextColour(m_lblTITLE, QColor(255, 0, 0));

    for (int i = 0; i < 4; ++i) {
        m_lblNAME[i] =
            PlaceLabel(this, Indexed("lblNAME", i), TwipsRect(1680 + 1320 * i, 600, 1215, 255),
                       gothic, QStringLiteral("名前"));
    }

    m_List1 = Place<controls::HistoryList>(this, QStringLiteral("List1"),
                                           TwipsRect(360, 960, 6855, 2940), mincho);
    m_List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_List1->setTextElideMode(Qt::ElideNone);
    m_List1->setUniformItemSizes(true);
    m_List1->setAccessibleName(QStringLiteral("各回戦の得点"));

    // An item's text starts inside the list's frame, after the margin the
    // style leaves around item text. The labels of the totals line stand that
    // much further right than the list's own edge, so that the totals cells
    // stand exactly under the points cells of the round lines.
    m_listTextInset = m_List1->frameWidth() +
                      style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_List1) + 1;
    PlaceLabel(this, QStringLiteral("Label2"),
               TwipsRect(360, 4080, 855, 255).translated(m_listTextInset, 0), mincho,
               QStringLiteral("総得点"));
    m_lblSOTEN = PlaceLabel(this, QStringLiteral("lblSOTEN"),
                            TwipsRect(1320, 4080, 5775, 255).translated(m_listTextInset, 0), mincho,
                            QStringLiteral("0"));
    controls::SetRulesTextColour(m_lblSOTEN, QColor(0, 0, 255));

    m_Command1 = Place<QPushButton>(this, QStringLiteral("Command1"),
                                    TwipsRect(3000, 4560, 1215, 495), gothic);
    m_Command1->setText(QStringLiteral("了解(&R)"));
    m_Command1->setDefault(true);
    connect(m_Command1, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(m_Command1, m_List1);
}

void SOTEN::EnsureLoaded() {
    if (m_loaded) return;
    m_loaded = true;
    CentreOnScreen(this);
}

void SOTEN::ClearRoundLines() {
    EnsureLoaded();
    m_List1->clear();
    m_scrollPending = false;
}

void SOTEN::AppendRoundLine(const QString& line) {
    EnsureLoaded();
    m_List1->addItem(line);
    // Heard by the seats' names, which the columns of the line stand under.
    m_List1->item(m_List1->count() - 1)->setData(Qt::AccessibleTextRole, SpokenRoundLine(line));
    m_List1->setCurrentRow(m_List1->count() - 1);
    // Scrolling lays out every line of the list, which grows with the game;
    // a hidden window is scrolled once, when it is next shown.
    if (isVisible()) {
        m_List1->scrollToItem(m_List1->currentItem());
    } else {
        m_scrollPending = true;
    }
}

void SOTEN::SetColumnHead(int index, const QString& head) {
    if (index < 0 || index >= static_cast<int>(m_lblNAME.size())) return;
    EnsureLoaded();
    m_lblNAME[index]->SetText(head);
}

void SOTEN::SetTotals(const QString& line) {
    EnsureLoaded();
    m_lblSOTEN->SetText(line);
    m_lblSOTEN->setAccessibleName(QStringLiteral("総得点: ") + WithSeatNames(line));
}

QString SOTEN::WithSeatNames(const QString& cells) const {
    const QStringList points = cells.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList spoken;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QString name = i < static_cast<qsizetype>(m_lblNAME.size())
                                 ? m_lblNAME[i]->text().trimmed()
                                 : QString();
        spoken << (name.isEmpty() ? points[i] : name + QLatin1Char(' ') + points[i]);
    }
    return spoken.join(QStringLiteral("、"));
}

QString SOTEN::SpokenRoundLine(const QString& line) const {
    // "第 1回戦" and the points cells after it.
    const qsizetype end = line.indexOf(QStringLiteral("回戦"));
    if (end < 0) return line;
    const qsizetype cells = end + 2;
    return line.left(cells).remove(QLatin1Char(' ')) + QStringLiteral(": ") +
           WithSeatNames(line.mid(cells));
}

void SOTEN::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Written while the window was hidden, which a screen reader may have seen.
    for (QWidget* part : std::initializer_list<QWidget*>{m_lblNAME[0], m_lblNAME[1], m_lblNAME[2],
                                                         m_lblNAME[3], m_List1, m_lblSOTEN}) {
        controls::TellScreenReadersAfresh(part);
    }
    if (m_scrollPending && m_List1->currentItem() != nullptr) {
        m_List1->scrollToItem(m_List1->currentItem());
    }
    m_scrollPending = false;
}

void SOTEN::ShowModal() {
    EnsureLoaded();
    m_Command1->setFocus();
    exec();
}

void SOTEN::reject() {
    accept();
}

void SOTEN::keyPressEvent(QKeyEvent* event) {
    // "了解(&R)" is the only way out; Esc is not.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace koroda
