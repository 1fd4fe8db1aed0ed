/*
 * Shows two check boxes seeded from the store's current desktop options. At OK it writes their
 * states back into a copy of those options and passes that copy to the store's change before the
 * dialog closes. Cancel goes straight to reject and leaves the store untouched.
 */
#include "DesktopOptionsDialog.h"

namespace mivo {

DesktopOptionsDialog::DesktopOptionsDialog(DesktopOptionsStore& options, QWidget* parent)
    : QDialog(parent), m_options(options) {
    setObjectName(QStringLiteral("DesktopOptions"));
    setWindowTitle(QStringLiteral("Desktop options"));

    m_notifications.setObjectName(QStringLiteral("Notifications"));
    m_notifications.setText(QStringLiteral("Show new mail in the desktop's notifications"));
    m_notifications.setChecked(options.current().notifications);
    m_passwordsInKeyring.setObjectName(QStringLiteral("PasswordsInKeyring"));
    m_passwordsInKeyring.setText(QStringLiteral("Keep passwords in the desktop's keyring"));
    m_passwordsInKeyring.setChecked(options.current().passwordsInKeyring);

    connect(&m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_layout.addWidget(&m_notifications);
    m_layout.addWidget(&m_passwordsInKeyring);
    m_layout.addWidget(&m_buttons);
    m_layout.setSizeConstraint(QLayout::SetFixedSize);
}

void DesktopOptionsDialog::accept() {
    // Starting from the store's current options lets any field the dialog has no box for keep its
    // value; only the two boxed fields are overwritten before change is called.
    DesktopOptions chosen = m_options.current();
    chosen.notifications = m_notifications.isChecked();
    chosen.passwordsInKeyring = m_passwordsInKeyring.isChecked();
    m_options.change(chosen);
    QDialog::accept();
}

}  // namespace mivo
