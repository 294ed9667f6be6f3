#ifndef CGC_RETYPED_PDU_T_H
#define CGC_RETYPED_PDU_T_H

// A controller PDU that carries exactly its base's fields under a type word of its own, so the
// base's operations encode, decode and measure it unchanged. The base gives a protected
// constructor for every public one, with the type word in front of the same arguments.
template <class Base, unsigned short Type>
class CGcRetypedPduT : public Base {
public:
    enum { PDU_TYPE = Type };

    CGcRetypedPduT() : Base(Type) {}
    // The arguments of the base's value constructor, in its order.
    template <class... Args>
    explicit CGcRetypedPduT(const Args&... aArgs) : Base(Type, aArgs...) {}
};

#endif
