/*
 * Opens an interactive browser window on the shared profile, so a login or a passed check ends up
 * in that profile's cookies and storage. Dialogs are shown. Every window the site opens is made by
 * openPopUp on the same profile, including the pop-ups' own pop-ups, and each is parented to this
 * window. The address bar follows the view and loads only typed input that becomes an http or
 * https address.
 */
#include "browser/loginwindow.h"

#include "browser/browserprofile.h"
#include "browser/safepage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

LoginWindow::LoginWindow(BrowserProfile &profile, const QUrl &address, QWidget *parent)
    : QWidget(parent), m_address(new QLineEdit(address.toString(), this)), m_view(new QWebEngineView(this)),
      m_profile(profile)
{
    setWindowTitle(QStringLiteral("浏览器登录"));
    auto *page = new SafePage(profile.profile(), SafePage::Dialogs::Shown, m_view);
    // Without this hook SafePage::createWindow returns null and the site's pop-up is refused.
    page->openWindow = [this] { return openPopUp(); };
    m_view->setPage(page);

    auto *back = new QPushButton(QStringLiteral("后退"), this);
    auto *done = new QPushButton(QStringLiteral("完成"), this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(m_address, 1);
    bar->addWidget(done);
    auto *hint = new QLabel(QStringLiteral("在此登录网站或通过验证，完成后关闭窗口，登录信息将用于以后的下载。"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(hint);
    layout->addWidget(m_view, 1);
    resize(1100, 800);

    connect(m_address, &QLineEdit::returnPressed, this, &LoginWindow::go);
    connect(back, &QPushButton::clicked, m_view, &QWebEngineView::back);
    connect(done, &QPushButton::clicked, this, &QWidget::close);
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl &url) { m_address->setText(url.toString()); });
    m_view->load(address);
}

QWebEnginePage *LoginWindow::openPopUp()
{
    // Parented to the login window so any pop-up still open goes with it, while WA_DeleteOnClose
    // frees one closed earlier.
    auto *popUp = new QWebEngineView(this);
    popUp->setWindowFlag(Qt::Window);
    popUp->setAttribute(Qt::WA_DeleteOnClose);
    popUp->setWindowTitle(QStringLiteral("浏览器登录"));
    auto *page = new SafePage(m_profile.profile(), SafePage::Dialogs::Shown, popUp);
    page->openWindow = [this] { return openPopUp(); };
    popUp->setPage(page);
    // The site's window.close() closes the pop-up, which then deletes itself.
    connect(page, &QWebEnginePage::windowCloseRequested, popUp, &QWidget::close);
    popUp->resize(800, 700);
    popUp->show();
    return page;
}

void LoginWindow::go()
{
    // fromUserInput turns "example.com" into an http address; input that comes out with another
    // scheme, such as file: for a local path, is ignored.
    const QUrl url = QUrl::fromUserInput(m_address->text().trimmed());
    if (url.scheme() == u"http" || url.scheme() == u"https")
        m_view->load(url);
}
