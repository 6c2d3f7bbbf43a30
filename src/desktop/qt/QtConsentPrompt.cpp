/*
 * Asks for consent in a message box and suspends the caller until the box is closed, while the
 * event loop keeps running.
 */
#include "QtConsentPrompt.h"

#include <QMessageBox>
#include <QPushButton>
#include <qcoro/qcorosignal.h>

QCoro::Task<bool> QtConsentPrompt::ask() {
    QMessageBox box(QMessageBox::Warning, ConsentTexts::title(), ConsentTexts::message());
    QPushButton* cancel = box.addButton(ConsentTexts::cancel(), QMessageBox::RejectRole);
    QPushButton* confirm = box.addButton(ConsentTexts::confirm(), QMessageBox::AcceptRole);
    box.setDefaultButton(confirm);
    box.setEscapeButton(cancel);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.open();
    co_await qCoro(&box, &QMessageBox::finished);
    // Escape is reported as a click on cancel, so only the confirm button answers true.
    co_return box.clickedButton() == confirm;
}
