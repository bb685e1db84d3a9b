/*
 * Holds the two built-in plans' captions and files, "Kzn 1" first.
 */
#include "plan/PlanPictures.h"

namespace plan {

const std::array<PlanPicture, 2>& PlanPicture::all()
{
    static constexpr std::array<PlanPicture, 2> pictures{{{"Kzn 1", "kzn1.bmp"}, {"Kzn", "kzn.bmp"}}};
    return pictures;
}

} // namespace plan
