// Fixture wizards: the data-folder wizard (qvWizSelectVale) and the export wizard (qvExporting).
// The data-folder wizard's outcome per run comes from QV_FX_WIZARD, a list such as
// "nofolder,finish": "finish" builds a data file in QV_FX_WIZARD_FOLDER and keeps the folder
// as SETTING_DATA_FOLDER, "nofolder" finishes without one, "cancel" cancels.
#include "../tests/FixtureLog.h"

#include "DataFile.h"
#include "QuorvaleSession.h"
#include "QuorvaleSettings.h"
#include "SystemValues.h"
#include "com/Component.h"
#include "com/Events.h"
#include "qvExporting.h"
#include "qvWizSelectVale.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace fxWizards {

class CValeWizard : public com::ComObject<qvWizSelectVale::ICServer, com::EventSource<qvWizSelectVale::CServerEvents>> {
public:
    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, qvWizSelectVale::eWizardType inWizType) override
    {
        static QString lastPlan;
        static int run = 0;
        const QString plan = fx::mode("QV_FX_WIZARD");
        if (plan != lastPlan) {
            lastPlan = plan;
            run = 0;
        }
        const QStringList steps = plan.split(QLatin1Char(','));
        const QString step = steps.value(qMin(run++, int(steps.size()) - 1));
        fx::log(QStringLiteral("wizard %1 %2").arg(inWizType).arg(step));
        com::ComPtr<CValeWizard> self(this);
        // The wizard's window stays open after StartWizard returns; its end comes later.
        QTimer::singleShot(0, [self, obj, step] { self->end(obj, step); });
    }

private:
    void end(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& step)
    {
        if (step == QLatin1String("cancel")) {
            raise(&qvWizSelectVale::CServerEvents::WizardCancelled);
            return;
        }
        if (step == QLatin1String("finish")) {
            const QString folder = fx::mode("QV_FX_WIZARD_FOLDER");
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/QUORVALE.DAT");
            if (!QFile::exists(path))
                qvtest::DataFile(folder, qvtest::schemaUpdatesScript(), QStringLiteral("QUORVALE.DAT"),
                                 qvcommon::dataFilePassword());
            obj->Settings()->SaveUserSetting(obj, obj->SystemSetting(SETTING_DATA_FOLDER), folder);
        }
        raise(&qvWizSelectVale::CServerEvents::WizardFinished);
    }
};

class CExportWizard : public com::ComObject<qvExporting::ICServer, com::EventSource<qvExporting::CServerEvents>> {
public:
    ~CExportWizard() override { fx::log(QStringLiteral("export wizard released")); }
    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>&, const QString& sSQL, const QString& sCaption) override
    {
        fx::log(QStringLiteral("export [%1] [%2]").arg(sSQL, sCaption));
        com::ComPtr<CExportWizard> self(this);
        QTimer::singleShot(0, [self] { self->raise(&qvExporting::CServerEvents::WizardFinished); });
    }
};

} // namespace fxWizards

QV_CLASS_TABLE(QV_CLASS("qvWizSelectVale.CServer", qvWizSelectVale::CLSID_CServer, fxWizards::CValeWizard),
               QV_CLASS("qvExporting.CServer", qvExporting::CLSID_CServer, fxWizards::CExportWizard))
