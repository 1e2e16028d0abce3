#pragma once

#include <QString>

// The page that hosts the web build. A messenger's mini-app hands the page
// its login data; the game reads it from there and forwards it unread.
class HostPage {
  public:
    virtual ~HostPage();

    virtual bool is_web_build() const = 0;
    // The text form of a value of the page's global scope, such as
    // "Telegram.WebApp.initData"; empty when any part of it is missing.
    virtual QString evaluate(const QString &expression) = 0;

  protected:
    HostPage() = default;
    HostPage(const HostPage &) = default;
    HostPage &operator=(const HostPage &) = default;
};

// A desktop run has no host page and so no login data.
class DesktopHostPage final : public HostPage {
  public:
    bool is_web_build() const override { return false; }
    QString evaluate(const QString &) override { return QString(); }
};
