/*
 * Reads each built-in plan picture from the station folder and turns every read failure into an
 * error on that picture's file, naming the plan and quoting the failure.
 */
#include "check/PictureCheck.h"

#include "check/Vocabulary.h"
#include "data/Failure.h"
#include "files/BitmapFile.h"
#include "plan/PlanPictures.h"

namespace check {

std::vector<Finding> PictureCheck::check(data::Station& station)
{
    std::vector<Finding> out;
    for (const plan::PlanPicture& p : plan::PlanPicture::all()) {
        const QString file = QString::fromLatin1(p.file);
        try {
            // Only a thrown failure matters; the bitmap that is read is discarded.
            files::BitmapFile::read(station, file);
        } catch (const data::Failure& f) {
            out.push_back(Finding::error(
                file, 0, QString(),
                Vocabulary::quoting(QStringLiteral("planu „%1” nie można wczytać, plan pokaże znaczniki bez obrazu")
                                        .arg(QString::fromLatin1(p.plan)),
                                    f.message())));
        }
    }
    return out;
}

} // namespace check
