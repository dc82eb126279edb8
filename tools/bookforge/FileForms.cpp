/*
 * Describes how the story's node components look in a saved file and enters those descriptions in
 * the type registry. Each form pairs its members with field names in Describe, and
 * RegisterMissingFileForms binds a form to a component's class name after asking Types::Find
 * whether that name is taken. The forms carry data and defaults but no behaviour. A decision is
 * the one nested case: its component refers to a handler, which holds a list of option records.
 * Because the lookup sees only what is registered at that moment, any real class must be
 * registered before this function runs.
 */
#include "FileForms.h"

#include "engine/core/Reflect.h"
#include "storygraph/components/SubplotComponents.h"
#include "storygraph/flow/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace bookforge {

namespace {

class DialogForm : public SubplotComponents {
public:
    std::string myText;
    float myTypeSpeed = 1;
    float myStartTime = 0;
    float myEndTime = 1;
    std::string mySpeakerId;
    std::string mySubjectId;
    std::string myBackground = "Speak";
    // The quoted name is the field's name in the file and the member pointer is where its value
    // lives. The two are tied only here, so a member left out of Describe is not part of the file
    // form.
    static void Describe(Type<DialogForm>& t) {
        t.Streamed("myText", &DialogForm::myText)
            .Streamed("myTypeSpeed", &DialogForm::myTypeSpeed)
            .Streamed("myStartTime", &DialogForm::myStartTime)
            .Streamed("myEndTime", &DialogForm::myEndTime)
            .Streamed("mySpeakerId", &DialogForm::mySpeakerId)
            .Streamed("mySubjectId", &DialogForm::mySubjectId)
            .Streamed("myBackground", &DialogForm::myBackground);
    }
};

// The registration below pairs each value with its name, so a new member needs an entry there too.
// The same names appear as the option types that ReadOptionKind sets.
enum class DecisionType { NORMAL = 0, CLOTHING = 1, CLOSET = 2, MOOD = 3, STYLERATING = 4 };

// A plain Record, not a component: it has no place of its own on a node and lives only in a
// handler's myOptionData list.
class OptionDataForm : public Record {
public:
    DecisionType type = DecisionType::NORMAL;
    std::string portName, value1, value2, value3, value4, value5, key, keyValue, storedKey, storedValue, extra1;
    static void Describe(Type<OptionDataForm>& t) {
        t.Streamed("type", &OptionDataForm::type)
            .Streamed("portName", &OptionDataForm::portName)
            .Streamed("value1", &OptionDataForm::value1)
            .Streamed("value2", &OptionDataForm::value2)
            .Streamed("value3", &OptionDataForm::value3)
            .Streamed("value4", &OptionDataForm::value4)
            .Streamed("value5", &OptionDataForm::value5)
            .Streamed("key", &OptionDataForm::key)
            .Streamed("keyValue", &OptionDataForm::keyValue)
            .Streamed("storedKey", &OptionDataForm::storedKey)
            .Streamed("storedValue", &OptionDataForm::storedValue)
            .Streamed("extra1", &OptionDataForm::extra1);
    }
};

// Derives from Component directly, unlike the node forms, because it is what a decision node
// refers to and not a node component itself.
class HandlerForm : public Component {
public:
    std::vector<std::shared_ptr<OptionDataForm>> myOptionData;
    static void Describe(Type<HandlerForm>& t) { t.Streamed("myOptionData", &HandlerForm::myOptionData); }
};

class DecisionForm : public SubplotComponents {
public:
    Ref<HandlerForm> myDecisionHandler;
    static void Describe(Type<DecisionForm>& t) {
        // The handler is a separate component reached through a Ref, and this is the one field
        // here that is described with Deep.
        t.Streamed("myDecisionHandler", &DecisionForm::myDecisionHandler, Deep);
    }
};

// Registered by name together with AudioForm, so its members and the list in
// RegisterMissingFileForms must stay in step.
enum class Channel { SFX = 0, MUSIC = 1, AMBIENT = 2 };

class AudioForm : public SubplotComponents {
public:
    Channel myChannelType = Channel::SFX;
    std::string myClipName;
    float myFadeTime = 0.5f;
    static void Describe(Type<AudioForm>& t) {
        t.Streamed("myChannelType", &AudioForm::myChannelType)
            .Streamed("myClipName", &AudioForm::myClipName)
            .Streamed("myFadeTime", &AudioForm::myFadeTime);
    }
};

// The wardrobe and identity components, in the file form they are read in; their enumerations are
// written by name, so a text field writes the same file.
class StyleForm : public SubplotComponents {
public:
    std::string myHumanId, myStyle;
    int myRating = 0;
    static void Describe(Type<StyleForm>& t) {
        t.Streamed("myHumanId", &StyleForm::myHumanId)
            .Streamed("myStyle", &StyleForm::myStyle)
            .Streamed("myRating", &StyleForm::myRating);
    }
};

class ClosetForm : public SubplotComponents {
public:
    int myRating = 1;
    // ERROR is the enumeration's name for a text that matches no member, so a form whose style was
    // never set says so instead of naming a real style.
    std::string myStyle = "ERROR";
    static void Describe(Type<ClosetForm>& t) {
        t.Streamed("myRating", &ClosetForm::myRating).Streamed("myStyle", &ClosetForm::myStyle);
    }
};

class ClothingAttributeForm : public SubplotComponents {
public:
    // Starts at ALL, while the attribute and its target value start empty and have to be filled
    // in. Both port indexes start at 0, so they lead to the same port until they are set apart.
    std::string myClothingType = "ALL", myAttribute, myTargetValue;
    int myPortIndex = 0, myFailPortIndex = 0;
    static void Describe(Type<ClothingAttributeForm>& t) {
        t.Streamed("myClothingType", &ClothingAttributeForm::myClothingType)
            .Streamed("myAttribute", &ClothingAttributeForm::myAttribute)
            .Streamed("myTargetValue", &ClothingAttributeForm::myTargetValue)
            .Streamed("myPortIndex", &ClothingAttributeForm::myPortIndex)
            .Streamed("myFailPortIndex", &ClothingAttributeForm::myFailPortIndex);
    }
};

// Has five pieces and no glasses, which is why the "give" statement in Mechanics.cpp refuses that
// slot.
class GiveClothingForm : public SubplotComponents {
public:
    std::string mySelectedTop, mySelectedBottom, mySelectedShoes, mySelectedOnePiece, mySelectedHat;
    static void Describe(Type<GiveClothingForm>& t) {
        t.Streamed("mySelectedTop", &GiveClothingForm::mySelectedTop)
            .Streamed("mySelectedBottom", &GiveClothingForm::mySelectedBottom)
            .Streamed("mySelectedShoes", &GiveClothingForm::mySelectedShoes)
            .Streamed("mySelectedOnePiece", &GiveClothingForm::mySelectedOnePiece)
            .Streamed("mySelectedHat", &GiveClothingForm::mySelectedHat);
    }
};

// Has no fields beyond its base, but still needs a type of its own so that its class name can be
// registered.
class IbsForm : public SubplotComponents {
public:
    static void Describe(Type<IbsForm>&) {}
};

class IlsForm : public SubplotComponents {
public:
    std::string myTargetLoverId;
    std::vector<std::string> myTemplateIds;
    bool myShuffleTemplates = true;
    static void Describe(Type<IlsForm>& t) {
        t.Streamed("myTargetLoverId", &IlsForm::myTargetLoverId)
            .Streamed("myTemplateIds", &IlsForm::myTemplateIds)
            .Streamed("myShuffleTemplates", &IlsForm::myShuffleTemplates);
    }
};

class CopyNameForm : public SubplotComponents {
public:
    std::string mySrcHumanId, myDstHumanId;
    static void Describe(Type<CopyNameForm>& t) {
        t.Streamed("mySrcHumanId", &CopyNameForm::mySrcHumanId).Streamed("myDstHumanId", &CopyNameForm::myDstHumanId);
    }
};

class BodyTypeForm : public SubplotComponents {
public:
    std::string myHumanId;
    static void Describe(Type<BodyTypeForm>& t) { t.Streamed("myHumanId", &BodyTypeForm::myHumanId); }
};

template <typename T>
void RegisterForm(const char* name) {
    // The lookup comes first so that a class already registered under the name keeps it. It also
    // makes a second call with the same name do nothing.
    if (!Types::Find(name)) Types::Register<T, SubplotComponents>(name);
}

} // namespace

void RegisterMissingFileForms() {
    RegisterForm<StyleForm>("SubplotStyleNodeComponent");
    RegisterForm<ClosetForm>("SubplotClosetNodeComponent");
    RegisterForm<ClothingAttributeForm>("SubplotClothingAttributeNodeComponent");
    RegisterForm<GiveClothingForm>("SubplotGiveClothingNodeComponent");
    RegisterForm<IbsForm>("SubplotIbsNodeComponent");
    RegisterForm<IlsForm>("SubplotIlsNodeComponent");
    RegisterForm<CopyNameForm>("SubplotCopyNameNodeComponent");
    RegisterForm<BodyTypeForm>("SubplotBodyTypeNodeComponent");
    if (!Types::Find("SubplotDialogNodeComponent"))
        Types::Register<DialogForm, SubplotComponents>("SubplotDialogNodeComponent");
    // One check on the component's name decides for all four registrations. The enumeration, the
    // option record and the handler are entered only along with the decision form, and before it,
    // since its fields lead to them.
    if (!Types::Find("SubplotDecisionNodeComponent")) {
        Enums::Register<DecisionType>("Decisions.DecisionType", {{"NORMAL", DecisionType::NORMAL},
                                                                 {"CLOTHING", DecisionType::CLOTHING},
                                                                 {"CLOSET", DecisionType::CLOSET},
                                                                 {"MOOD", DecisionType::MOOD},
                                                                 {"STYLERATING", DecisionType::STYLERATING}});
        // The plus sign follows the .NET way of naming a nested type: OptionData inside
        // DecisionHandler.
        Types::Register<OptionDataForm>("DecisionHandler+OptionData");
        Types::Register<HandlerForm>("DecisionHandler");
        Types::Register<DecisionForm, SubplotComponents>("SubplotDecisionNodeComponent");
    }
    // As with the decision, the channel enumeration is registered only when the audio form is,
    // under the one check on the component's name.
    if (!Types::Find("SubplotAudioNodeComponent")) {
        Enums::Register<Channel>("AudioManager+eChannel",
                                 {{"SFX", Channel::SFX}, {"MUSIC", Channel::MUSIC}, {"AMBIENT", Channel::AMBIENT}});
        Types::Register<AudioForm, SubplotComponents>("SubplotAudioNodeComponent");
    }
}

} // namespace bookforge
