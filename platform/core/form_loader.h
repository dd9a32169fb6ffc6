// Builds a form from its layout: the component stream stored as a resource named after the
// form's class.
//
// The layout is bound by name: components are created by class name with the form as owner
// and parent, properties are assigned through the published tables, the form's published
// fields are filled with the components of the same name, and event properties name
// published methods of the form. Anything the tables do not know is an error (EReadError,
// naming the fault and its byte offset), and so are a layout of another class, a published
// field that the layout leaves empty, a control placed in one that takes none (only the form
// does), and a position or size outside what every backend can show. The form is then left
// for its creator to free, and no window is ever made from half a layout.
#pragma once

class TForm;

// Throws EResNotFound when there is no layout and RequireDerivedFormResource is set.
void ReadFormLayout(TForm& form);
