#pragma once
// The about box: the program's name and version, the build date, the maker and the
// author with their links, the licence link and the registered user. Shown modally by
// TKMBAbout::Execute; Enter and Escape close it like OK. The maker's signature slides up
// into its place and fades in while the box opens.
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include "KMBAbout.h"

class QLabel;
class QPushButton;
class TURLLabel;

// The paint box of the signature: the picture at a vertical offset with an overall alpha.
class TSignatureBox : public QWidget {
    Q_OBJECT
public:
    TSignatureBox(const QImage& picture, QWidget* parent);
    void SetOffset(int y);
    void SetMasterAlpha(int alpha);  // 0..255
    int Offset() const { return offset_; }
    int MasterAlpha() const { return alpha_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    int offset_ = 0;
    int alpha_ = 0;
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const TKMBAbout& about, QWidget* parent = nullptr);

    // One step of the signature's animation (at most every 10 ms while the box is open).
    void IdleStep();

    // The licence document's path; empty when the file is not there (plain text then).
    QString LicensePath() const { return licensePath_; }

    QLabel* imIcon = nullptr;
    QLabel* imKMBBackgroundLogo = nullptr;
    QLabel* lbAppName = nullptr;
    QLabel* lbAppVer = nullptr;
    TSignatureBox* PaintBox = nullptr;
    QLabel* lbProgramName = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbCopyrights = nullptr;
    QLabel* lbWritten = nullptr;
    TURLLabel* lbAuthorMail = nullptr;
    QLabel* lbComment = nullptr;
    QLabel* lbProduct = nullptr;
    TURLLabel* lbLicense = nullptr;
    QLabel* lbLicensedto = nullptr;
    QLabel* lbUserName = nullptr;
    QLabel* lbOrganization = nullptr;
    TURLLabel* lbLink = nullptr;
    QPushButton* btOK = nullptr;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void PlaceLinks();
    void OpenAddress(const QString& address);

    QTimer idle_;
    QElapsedTimer lastStep_;
    int counter_ = 160;
    QString licensePath_;
};
