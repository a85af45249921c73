// The screens' facade to the device: saving a picture into an album folder of the photo
// storage, and the platform's own pages. It has no data; create one where needed.
#pragma once

#include <functional>
#include <string>

namespace stage {
class Image;
}

enum NewsBlastMode {
    NewsBlastModeDefault = 0,
};

class CFSystemFunction {
public:
    CFSystemFunction() = default;
    virtual ~CFSystemFunction() = default;

    // Saves the picture as a JPEG named by the current time in milliseconds into the album
    // folder under the storage root. The callback runs exactly once, before this returns, with
    // whether the photo was written. An existing file is never replaced.
    virtual void saveToAlbum(stage::Image* picture, const std::function<void(bool)>& callback,
                             const std::string& albumName);
    // The folder saveToAlbum writes into: the storage root + "/" + album name, or "" when
    // there is no storage root or the name is not one plain folder name.
    virtual std::string getAlbumFolder(const std::string& albumName);
    virtual void showMoreGame();
    // Whether showMoreGame() opens anything here; screens show their "more games" button only
    // then.
    virtual bool hasMoreGames();
    // The mode is not passed on to the platform.
    virtual void showNewsBlast(NewsBlastMode mode);
    virtual void endSession();
    virtual void refreshDCIM(const std::string& path);
    // Nothing on this platform.
    virtual void showPrivacy();
    virtual void makeToast(const std::string& message);

    // The clock that names photos, in milliseconds since the epoch. Tests freeze it to show
    // that saves within one millisecond each keep their own file; an empty function restores
    // the system clock.
    static void setClock(const std::function<long long()>& millisecondsSinceEpoch);
};
