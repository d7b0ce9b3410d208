/*
 * Builds the about box at fixed pixel positions from the caller's program data and a language
 * table, then animates the signature while the box is shown. The constructor creates the controls,
 * and PlaceLinks lines up those whose width depends on their text. Showing the box starts a timer
 * that calls IdleStep, which counts counter_ down from 160 to 0 and derives both the picture's
 * offset and its alpha from it. The counter is not reset on showing, so a box shown again carries
 * on from where it was.
 */
#include "About.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "FlatControls.h"
#include "Folders.h"
#include "PictureNames.h"
#include "URLLabel.h"
#include "UiData.h"
#include "WindowControls.h"

namespace {

// The parent owns the label. Plain text format keeps characters such as < or & in the caller's
// strings from being taken as markup.
QLabel* Label(QWidget* parent, const char* name, const QRect& r, const QString& text) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(r);
    l->setText(text);
    return l;
}

// A label as wide as its text, at (x, y).
void FitWidth(QLabel* l, int x, int y) {
    const QFontMetrics fm(l->font());
    l->setGeometry(x, y, fm.horizontalAdvance(l->text()), 13);
}

// Sets no geometry, so the caller or PlaceLinks has to place the link. Both colours are the same,
// which leaves the underline as the sign of the hot state.
TURLLabel* Link(QWidget* parent, const char* name, const QString& text) {
    auto* l = new TURLLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setText(text);
    const QColor highlight = l->palette().color(QPalette::Highlight);
    l->SetColorCold(highlight);
    l->SetColorHot(highlight);
    l->SetUnderlineHot(true);
    return l;
}

}  // namespace

// ---- TSignatureBox -------------------------------------------------------------------

TSignatureBox::TSignatureBox(const QImage& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    // Clicks and mouse moves pass through the picture to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSignatureBox::SetOffset(int y) {
    // An unchanged value asks for no repaint; IdleStep sets both values on each step, changed or
    // not.
    if (y == offset_) return;
    offset_ = y;
    update();
}

void TSignatureBox::SetMasterAlpha(int alpha) {
    if (alpha == alpha_) return;
    alpha_ = alpha;
    update();
}

void TSignatureBox::paintEvent(QPaintEvent*) {
    // While the alpha is 0 nothing is drawn, though the offset is already moving.
    if (picture_.isNull() || alpha_ <= 0) return;
    QPainter p(this);
    // The alpha is scaled to 0..1 for the painter; the final 120 gives an opacity of about 0.47.
    p.setOpacity(alpha_ / 255.0);
    p.drawImage(0, offset_, picture_);
}

// ---- TfrmAbout -----------------------------------------------------------------------

TfrmAbout::TfrmAbout(const TKMBAbout& about, QWidget* parent) : QDialog(parent) {
    const TAboutLang& lang = AboutLang(about.Lang);
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString::fromUtf8(lang.Caption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(339, 251);
    setFont(QuorvelFont(11, false));
    // Closing hides the box and does not delete it, so its owner keeps a valid object.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The header: white, with the program's icon, name and version and the maker's logo.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnHeader"));
    header->setGeometry(0, 0, 339, 56);
    // A plain child widget does not paint its own background, so without this the white set in the
    // palette would not show.
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, Qt::white);
    header->setPalette(hp);

    imIcon = Label(header, "imIcon", QRect(1, 1, 45, 45), QString());
    imIcon->setAlignment(Qt::AlignCenter);
    // The caller's logo wins over the built-in icon; if both are missing the label stays empty.
    QImage icon = about.AppLogo.isNull() ? UiPicture(pic::kAppIcon) : about.AppLogo;
    if (!icon.isNull()) imIcon->setPixmap(QPixmap::fromImage(icon));

    imKMBBackgroundLogo = Label(header, "imKMBBackgroundLogo", QRect(339 - 132, 0, 132, 48), {});
    const QImage makerLogo = UiPicture(pic::kAboutMakerLogo);
    if (!makerLogo.isNull()) imKMBBackgroundLogo->setPixmap(MagentaKeyed(makerLogo));

    auto* bar = Label(header, "imHeaderBar", QRect(0, 48, 339, 8), {});
    // The picture is stretched to fill the whole 339 by 8 strip.
    bar->setScaledContents(true);
    const QImage barPicture = UiPicture(pic::kAboutHeaderBar);
    if (!barPicture.isNull()) bar->setPixmap(QPixmap::fromImage(barPicture));

    const QColor headerInk(0x6D, 0x71, 0x96);
    lbAppName = Label(header, "lbAppName", QRect(45, 9, 276, 13), about.AppName);
    QFont bold = font();
    bold.setBold(true);
    lbAppName->setFont(bold);
    lbAppVer = Label(header, "lbAppVer", QRect(50, 24, 141, 13), about.AppVer);
    for (QLabel* l : {lbAppName, lbAppVer}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, headerInk);
        l->setPalette(p);
    }

    // The signature, and the program's and maker's lines beside it.
    PaintBox = new TSignatureBox(UiPicture(pic::kAboutSignature), this);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setGeometry(12, 70, 56, 142);
    // The start offset of 160 is more than the box height of 142, so the picture begins wholly
    // below the visible area.
    PaintBox->SetOffset(counter_);
    PaintBox->SetMasterAlpha(0);

    lbProgramName = Label(this, "lbProgramName", QRect(80, 70, 255, 13),
                          TKMBAbout::MakerName() + QStringLiteral(" ® ") + about.AppName);
    lbVersion = Label(this, "lbVersion", QRect(80, 84, 256, 13), TKMBAbout::GetVersionText());
    lbCopyrights = Label(this, "lbCopyrights", QRect(80, 103, 255, 13),
                         QStringLiteral("Copyright © ") + about.CopyYears + QLatin1Char(' ') +
                             TKMBAbout::MakerName());
    lbWritten = Label(this, "lbWritten", QRect(80, 117, 0, 13),
                      QString::fromUtf8(lang.WrittenBy) + QLatin1Char(' '));
    lbAuthorMail = Link(this, "lbAuthorMail", TKMBAbout::AuthorName());
    // The tooltip also stores the address: the click handler reads it back from there, so changing
    // the tooltip changes what the link opens.
    lbAuthorMail->setToolTip(about.Email.isEmpty() ? TKMBAbout::BuiltInEmail() : about.Email);
    lbAuthorMail->setCursor(Qt::PointingHandCursor);
    connect(lbAuthorMail, &TURLLabel::clicked, this,
            [this] { OpenAddress(lbAuthorMail->toolTip()); });

    lbComment = Label(this, "lbComment", QRect(80, 135, 256, 16), about.Comments);
    lbComment->setWordWrap(true);
    lbComment->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The space is added only to a text that is not empty. PlaceLinks tests this label for
    // emptiness, and a lone space would defeat that.
    const QString product = QString::fromUtf8(lang.Product);
    lbProduct = Label(this, "lbProduct", QRect(80, 157, 0, 13),
                      product.isEmpty() ? QString() : product + QLatin1Char(' '));
    lbLicense = Link(this, "lbLicense", QString::fromUtf8(lang.Licensed));
    lbLicensedto = Label(this, "lbLicensedto", QRect(0, 157, 0, 13),
                         QLatin1Char(' ') + QString::fromUtf8(lang.To) + QLatin1Char(':'));

    // The licence: a link when its document is in the program folder, else plain text.
    const QString path = QString::fromStdString(ProgramFolder()) + about.License;
    if (!about.License.isEmpty() && QFileInfo(path).isFile()) {
        licensePath_ = path;
        lbLicense->setToolTip(path);
        lbLicense->setCursor(Qt::PointingHandCursor);
        connect(lbLicense, &TURLLabel::clicked, this, [this] {
            if (!licensePath_.isEmpty())
                QDesktopServices::openUrl(QUrl::fromLocalFile(licensePath_));
        });
    } else {
        // Without a document the link takes the colour of ordinary text, has no underline and gets
        // neither a hand cursor nor a click handler.
        const QColor text = palette().color(QPalette::WindowText);
        lbLicense->SetColorCold(text);
        lbLicense->SetColorHot(text);
        lbLicense->SetUnderlineHot(false);
    }

    // The registered user: this account's full name; nothing else is known here.
    const TRegisteredLines reg =
        RegisteredLines(AccountRegistration(), TRegistration{}, QString::fromUtf8(lang.NoData));
    lbUserName = Label(this, "lbUserName", QRect(80, 172, 225, 13), reg.User);
    lbOrganization = Label(this, "lbOrganization", QRect(80, 186, 225, 13), reg.Organization);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("lnSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, 213, 339, 2);

    // The bottom: the maker's web address and OK.
    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnBottom"));
    // The panel starts at 215, directly below the separator, which covers rows 213 and 214.
    bottom->setGeometry(0, 251 - 36, 339, 36);
    // Unlike the author's link, this one opens its own visible text.
    lbLink = Link(bottom, "lbLink", about.WWW.isEmpty() ? TKMBAbout::BuiltInWWW() : about.WWW);
    FitWidth(lbLink, 7, 11);
    lbLink->setCursor(Qt::PointingHandCursor);
    connect(lbLink, &TURLLabel::clicked, this, [this] { OpenAddress(lbLink->text()); });
    btOK = new QPushButton(QStringLiteral("OK"), bottom);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setGeometry(246, 6, 86, 23);
    btOK->setFocusPolicy(Qt::TabFocus);  // Tab reaches it; a click leaves the focus
    // OK does not act as an automatic default button; keyPressEvent handles Enter for the dialog.
    btOK->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    // The keys start at OK, where Enter closes the box; Tab goes on to the links.
    btOK->setFocus();

    // The signature's animation: a step at most every 10 ms while the box is open.
    idle_.setInterval(5);
    connect(&idle_, &QTimer::timeout, this, [this] {
        // With exact 5 ms ticks, those at 5 and 10 ms are skipped and the one at 15 ms steps, so
        // 160 steps take about 2.4 seconds. An invalid lastStep_ lets the first tick after showing
        // step at once.
        if (lastStep_.isValid() && lastStep_.elapsed() <= 10) return;
        IdleStep();
    });
    PlaceLinks();

    // Centred on the screen.
    CentreOnScreen(*this);
}

// The order matters, since each position is read from the neighbour placed just before.
void TfrmAbout::PlaceLinks() {
    // Each right after its neighbour; "licensed" at the product text's left edge when
    // that text is empty.
    FitWidth(lbWritten, 80, 117);
    // right() is left + width - 1, so + 1 gives the first free pixel: a label at 80 that is 60
    // wide ends at 139 and the next one starts at 140.
    lbAuthorMail->setGeometry(lbWritten->geometry().right() + 1, 117, 103, 13);
    FitWidth(lbProduct, 80, 157);
    FitWidth(lbLicense,
             lbProduct->text().isEmpty() ? lbProduct->x() : lbProduct->geometry().right() + 1, 157);
    FitWidth(lbLicensedto, lbLicense->geometry().right() + 1, 157);
}

void TfrmAbout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The widths are measured again with the fonts the labels have at the time of showing.
    PlaceLinks();
    lastStep_.invalidate();
    idle_.start();
}

// Moves the signature up one pixel. For the first 40 steps the alpha stays 0; then it rises by one
// a step: counter 119 gives 1, 60 gives 60 and 0 gives the final 120. A call after the end leaves
// the counter at 0 and changes nothing visible.
void TfrmAbout::IdleStep() {
    lastStep_.start();
    if (counter_ > 0) --counter_;
    PaintBox->SetMasterAlpha(counter_ >= 120 ? 0 : 120 - counter_);
    PaintBox->SetOffset(counter_);
    if (counter_ == 0) idle_.stop();  // the signature is in its place
}

void TfrmAbout::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Going through the button gives the keys the same accepted result as a click. The
            // base class would treat Escape as a rejection.
            btOK->click();
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}

void TfrmAbout::OpenAddress(const QString& address) {
    // Tolerant parsing lets QUrl mend small slips in the address, such as a space that is not
    // encoded.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}
