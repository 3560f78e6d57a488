#pragma once
// The project window's pictures: the controller of each terminal model
// (Vesk0.bmp to Vesk2.bmp, 420 x 320), the three built-in cards drawn over it,
// and the two pictures of the model choice dialog.
#include <QString>

// Draws them into the folder; false when one could not be written.
bool DrawProjectPictures(const QString& folder);
