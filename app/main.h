#pragma once
// The application's root: VelmoraApp holds the top-level screen stack with the routes "/",
// "/login" and "/home"; SplashScreen loads the lookup lists, reads the stored token and decides
// where the user lands.

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QApplication;

namespace nav {
class Navigator;
}

class VelmoraApp : public QWidget {
    Q_OBJECT
public:
    explicit VelmoraApp(QWidget *parent = nullptr);
    nav::Navigator *navigator() const { return m_nav; }

    // The main window's title, exactly.
    static constexpr const char *title = "Velmora - Billing & Stock";
    // Application-wide set-up that must run once before the first VelmoraApp: theme, fonts,
    // locale, names used by the preferences store.
    static void initialise(QApplication &app);

protected:
    void showEvent(QShowEvent *) override;

private:
    nav::Navigator *m_nav;
};

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    // The wait that the start-up makes at least (tests shorten it).
    static int minimumMs;
    // Ease-out-cubic of (t - a) / (b - a), clamped to 0..1.
    static double _seg(double t, double a, double b);

protected:
    void showEvent(QShowEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QCoro::Task<void> _start();

    QVariantAnimation *_intro = nullptr;
    QWidget *m_loader = nullptr;
    bool m_started = false;
};
